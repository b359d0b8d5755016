/*
 * Builds once, on first use, the list of barred boxes that Select All checks.
 */
#include "models/SelectionModels.h"

namespace forms {

const std::array<generation::BarredBox, 24>& BarredTraits::SelectAllBoxes()
{
    static const auto kBoxes = [] {
        // The array has 24 places, so the variant filter must not let more boxes through.
        std::array<generation::BarredBox, 24> boxes{};
        std::size_t n = 0;
        for (generation::BarredBox box : generation::AllBarredBoxes())
            if (generation::BarredBoxVariantNumber(box) <= 1)
                boxes[n++] = box;
        return boxes;
    }();
    return kBoxes;
}

} // namespace forms
