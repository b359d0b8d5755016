#pragma once

#include "platform/core/FileDialogs.h"
#include "platform/core/FontDescription.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/Printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace documents {

/// The filter of the Keyboard Copy window's Save As dialog: text files, all files.
inline constexpr std::string_view kCopyFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
/// The extension that the Save As dialog adds to a name typed without one.
inline constexpr std::string_view kCopyDefaultExtension = "txt";
/// Characters of the file name that the Save As dialog starts with.
inline constexpr std::size_t kCopyDialogNameLength = 79;

/// The copied text of the Keyboard Copy window as a document: Save, Save As and Print. The text comes as
/// UTF-8 lines, as the window holds it; it is saved in code page 1252 when it fits, else as UTF-8, so
/// that no character typed is lost. Runs on the user interface thread.
class CopyDocument
{
public:
    enum class Outcome
    {
        Saved,
        Cancelled,
        Failed
    };

    CopyDocument(platform::MessageBoxes& boxes, platform::FileDialogs& dialogs, platform::Printer& printer)
        : m_boxes(boxes), m_dialogs(dialogs), m_printer(printer)
    {}

    /// Save: to KeyboardCopyFileName without a dialog, or Save As while there is none.
    Outcome Save1Click(const std::vector<std::string>& lines);
    /// Save As: asks for the name (a name typed without an extension gets ".txt"), then writes. A failed
    /// write is reported; KeyboardCopyFileName then already holds the new name.
    Outcome SaveAsClick(const std::vector<std::string>& lines);
    /// Print: the lines in font, as many copies as the Print dialog asks for. Printing errors are not
    /// reported.
    void Print1Click(const std::vector<std::string>& lines, const platform::FontDescription& font);

    /// The path the copy was last saved under (UTF-8, the file system's); empty until then.
    [[nodiscard]] const std::string& KeyboardCopyFileName() const { return m_fileName; }

private:
    Outcome Write(const std::vector<std::string>& lines);

    platform::MessageBoxes& m_boxes;
    platform::FileDialogs& m_dialogs;
    platform::Printer& m_printer;
    std::string m_fileName;
};

} // namespace documents
