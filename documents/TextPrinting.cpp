/*
 * Runs a whole print job through the printer, with one result variable carrying the first failure
 * out of both loops.
 */
#include "documents/TextPrinting.h"

namespace documents {

platform::PrintResult PrintTextCopies(platform::Printer& printer, const std::vector<std::string>& lines,
                                      const platform::FontDescription& font, int copies)
{
    platform::PrintResult result = printer.BeginDocument(font);
    if (!result.ok)
        return result;
    for (int copy = 1; copy <= copies && result.ok; ++copy) {
        for (const std::string& line : lines) {
            result = printer.PrintLine(line);
            if (!result.ok)
                break;
        }
        if (result.ok && copy < copies) {
            result = printer.NewPage();
            if (result.ok)
                result = printer.PrintLine("");
        }
    }
    // A job that has begun is closed even after a failed step, and that earlier failure is
    // returned in preference to the outcome of closing.
    const platform::PrintResult ended = printer.EndDocument();
    return result.ok ? ended : result;
}

} // namespace documents
