#pragma once

#include "practice/CopyScore.h"

#include <string>
#include <string_view>
#include <vector>

namespace keying {

/// The decoded keying scored against the text that was shown, by the copy scorer: a sign keyed wrong,
/// left out or added costs as a wrong, missed or extra character of a copy. Prosigns count by their
/// letters, as in a copy.
[[nodiscard]] practice::CopyScore ScoreSending(const std::vector<std::string>& shownLines,
                                               std::string_view decoded);

} // namespace keying
