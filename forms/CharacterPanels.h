#pragma once

#include "generation/CharacterSelection.h"

#include <string>
#include <string_view>

namespace forms {

/// The object name of the character panel beside a custom box ("BarAChrPanel", "PanelPer", "PanelDN").
[[nodiscard]] std::string_view CustomPanelName(generation::CustomBox box);
/// What the panel beside a custom box shows, in UTF-8: the upper-case letter, the digit, the punctuation
/// mark, "¶" or the prosign ("<DN>").
[[nodiscard]] std::string CustomPanelCaption(generation::CustomBox box);
/// The sound of a custom box's character, "." a dot and "-" a dash.
[[nodiscard]] std::string CustomPanelElements(generation::CustomBox box);

/// The object name of the letter panel beside a barred box ("BarAChrPanel", "BarR1Panel").
[[nodiscard]] std::string_view BarredPanelName(generation::BarredBox box);
/// The letter the panel beside a barred box shows.
[[nodiscard]] std::string BarredPanelCaption(generation::BarredBox box);
/// The sound of a barred box's character, the variant's own for R, S and V.
[[nodiscard]] std::string BarredPanelElements(generation::BarredBox box);

/// The pattern as the dot-dash panel shows it, in UTF-8: "·" (code 183) for a dot, "-" for a dash.
[[nodiscard]] std::string PatternText(std::string_view elements);

} // namespace forms
