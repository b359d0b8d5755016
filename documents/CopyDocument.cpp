#include "documents/CopyDocument.h"

#include "documents/DocumentFileName.h"
#include "documents/TextFile.h"
#include "documents/TextPrinting.h"

#include <algorithm>

namespace documents {

namespace {

// The first count characters of UTF-8 text, never cutting a character in two.
std::string FirstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < utf8.size() && characters < count; ++characters) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
    }
    return utf8.substr(0, end);
}

} // namespace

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
    settings.fileName = FirstCharacters(m_fileName, kCopyDialogNameLength);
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
