#pragma once

#include <string_view>

namespace sources {

/// The text of the shipped lists, compiled in so that the program needs no data folder to find them.
[[nodiscard]] std::string_view CommonWordsText();
[[nodiscard]] std::string_view CwAbbreviationsText();

} // namespace sources
