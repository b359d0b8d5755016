#pragma once

#include "platform/core/FontDescription.h"

#include <optional>
#include <string>

namespace platform {

/// How a printing step went.
struct PrintResult
{
    bool ok = true;
    std::string error; ///< when !ok: what went wrong, for the user (code page 1252)
};

/// The printer as a plain text device: lines run down from the top of the page in one font and continue
/// on a new page when a page is full. One job at a time, on the user interface thread.
class Printer
{
public:
    virtual ~Printer() = default;

    /// The Print dialog. Returns the number of copies chosen (at least 1), or nothing when the user
    /// cancelled. Its page range fields (1 to 25) are shown but the whole text is always printed.
    virtual std::optional<int> RunPrintDialog() = 0;
    /// The printer setup dialog; what the user chooses there is used by the next job.
    virtual void RunPrintSetupDialog() = 0;

    /// Starts a job on the chosen printer, drawing in font.
    [[nodiscard]] virtual PrintResult BeginDocument(const FontDescription& font) = 0;
    /// Prints text (UTF-8: every character the window holds) as the next line.
    [[nodiscard]] virtual PrintResult PrintLine(const std::string& text) = 0;
    /// Continues on a new page.
    [[nodiscard]] virtual PrintResult NewPage() = 0;
    /// Ends the job and hands it to the printer; also after a failed step, so that what was printed stays.
    [[nodiscard]] virtual PrintResult EndDocument() = 0;
};

} // namespace platform
