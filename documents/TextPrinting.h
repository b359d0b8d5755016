#pragma once

#include "platform/core/Printer.h"

#include <string>
#include <vector>

namespace documents {

/// Prints copies of lines as one job: every line as one printed line, first to last, and after every copy
/// but the last a new page and one empty line. The job ends at the first failing step, keeping what was
/// printed; the result then says what went wrong.
[[nodiscard]] platform::PrintResult PrintTextCopies(platform::Printer& printer,
                                                    const std::vector<std::string>& lines,
                                                    const platform::FontDescription& font, int copies);

} // namespace documents
