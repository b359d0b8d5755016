#include "documents/CopyDocument.h"

#include "codepage/Cp1252.h"
#include "documents/DocumentFileName.h"
#include "documents/TextFile.h"
#include "documents/TextPrinting.h"

#include <algorithm>

namespace documents {

CopyDocument::Outcome CopyDocument::Save1Click(const std::vector<std::string>& lines)
{
    if (m_fileName.empty())
        return SaveAsClick(lines);
    return Write(lines);
}

CopyDocument::Outcome CopyDocument::SaveAsClick(const std::vector<std::string>& lines)
{
    platform::FileDialogSettings settings;
    settings.title = "Save " + NamePart(m_fileName) + " As";
    settings.filter = kCopyFilter;
    settings.fileName = std::string(codepage::Utf8Prefix(m_fileName, kCopyDialogNameLength));
    settings.defaultExtension = kCopyDefaultExtension;
    // The copy is saved on the side: the documents' dialogs keep opening where they did.
    settings.keepFolder = true;
    const std::optional<std::string> chosen = m_dialogs.RunSaveDialog(settings);
    if (!chosen)
        return Outcome::Cancelled;
    m_fileName = *chosen;
    return Write(lines);
}

CopyDocument::Outcome CopyDocument::Write(const std::vector<std::string>& lines)
{
    const WriteResult written = WriteUnicodeTextFile(m_fileName, lines, TextEncoding::Cp1252);
    if (!written.ok) {
        m_boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, written.error);
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

void CopyDocument::Print1Click(const std::vector<std::string>& lines, const platform::FontDescription& font)
{
    const std::optional<int> copies = m_printer.RunPrintDialog();
    if (!copies)
        return;
    // What reached the printer stays printed; a failure part way is not worth a message here.
    static_cast<void>(PrintTextCopies(m_printer, lines, font, std::max(*copies, 1)));
}

} // namespace documents
