/*
 * Copies the top of the code window into the numbered text lines; the first function picks the
 * count and leaves the copying to the second.
 */
#include "documents/LinesAsSent.h"

#include <algorithm>
#include <cassert>

namespace documents {

int StoreLinesAsSent(const CodeWindowView& window, TextLines& into)
{
    const int n = std::min(window.LineCount(), TextLines::kLines);
    StoreWindowLines(window, into, n);
    return n;
}

void StoreWindowLines(const CodeWindowView& window, TextLines& into, int n)
{
    assert(n >= 0 && n <= TextLines::kLines && "at most 300 lines are stored");
    const int count = window.LineCount();
    // SetLine cuts each line to the length that is sent.
    for (int i = 1; i <= n; ++i)
        into.SetLine(i, i - 1 < count ? window.Line(i - 1) : std::string());
}

} // namespace documents
