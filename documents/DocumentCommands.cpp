#include "documents/DocumentCommands.h"

#include "codepage/Cp1252.h"
#include "documents/LinesAsSent.h"
#include "documents/TextPrinting.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace documents {

namespace {

using platform::MessageButtons;
using platform::MessageKind;
using platform::MessageResult;

constexpr std::string_view kNotSelected =
    "Characters have not been selected. Make selections \r\nfrom the 'Code Generation' menu.";
constexpr int kGroupSelectionHelp = 9;
// Positions in kDocumentFilter for the document and for the options file; reordering the filter's
// entries means changing these too.
constexpr int kDocumentFilterIndex = 1;
constexpr int kOptionsFilterIndex = 2;

// "3", "3 and 7", "3, 7 and 9".
std::string NumberList(const std::vector<std::size_t>& numbers)
{
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            list += i + 1 == numbers.size() ? " and " : ", ";
        list += std::to_string(numbers[i]);
    }
    return list;
}

// What Open tells about a file the window cannot show whole.
std::string OpenNotice(const ReadResult& file)
{
    std::string notice = TooLargeMessage(file);
    if (file.moreInFile && file.bytes.whole)
        notice += "\r\nSave keeps the lines after them in the file.";
    if (!file.bytes.whole && !file.cut)
        notice += std::string(notice.empty() ? "" : "\r\n") + "The file is larger than " +
                  std::to_string(kMaxKeptBytes / (1024 * 1024)) +
                  " MB: Save will ask before it writes over it with what was loaded.";
    std::vector<std::size_t> numbers;
    for (const std::size_t i : file.cutLines)
        if (!file.cut || i + 1 < file.lines.size()) // the line reading stopped in has its own sentence
            numbers.push_back(i + 1);
    if (!numbers.empty()) {
        const bool one = numbers.size() == 1;
        notice += std::string(notice.empty() ? "" : "\r\n") + (one ? "Line " : "Lines ") +
                  NumberList(numbers) + (one ? " is" : " are") + " longer than " +
                  std::to_string(kOpenLineLength) + " characters and shown cut there." +
                  (file.bytes.whole ? std::string(" Save keeps the whole of ") + (one ? "it" : "each") +
                                          " while you leave it unchanged."
                                    : "");
    }
    return notice;
}

// Whether two paths name one file (a link to it included); a file that is not there is its path.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return error ? a == b : same;
}

std::string ShorteningQuestion(const std::string& path, const SavePlan& plan)
{
    std::string text = "Saving will shorten the file \"" + codepage::PathForMessage(path) + "\":";
    if (plan.partOfFileLost)
        text += "\r\nonly the start of it was loaded, and the rest would be lost.";
    if (!plan.shortenedLines.empty()) {
        const bool one = plan.shortenedLines.size() == 1;
        text += std::string("\r\n") + (one ? "line " : "lines ") + NumberList(plan.shortenedLines) +
                " of the file, longer than " + std::to_string(kOpenLineLength) + " characters, " +
                (one ? "was" : "were") + " edited, and only what the window shows of " +
                (one ? "it" : "them") + " would be kept.";
    }
    return text + "\r\nSave anyway?";
}

} // namespace

// The line limit is tested first, so a file that has more lines and was also cut gets the first
// message. The 300 is fixed text and has to follow kMaxCodeWindowLines if that changes.
std::string TooLargeMessage(const ReadResult& file)
{
    if (file.moreInFile)
        return "File too large!\r\nOnly the first 300 lines loaded.";
    if (file.cut)
        return "File too large!\r\nLine " + std::to_string(file.lines.size()) + " is longer than " +
               std::to_string(kMaxLineBytes / (1024 * 1024)) + " MB: the file was cut there.";
    return {};
}

DocumentCommands::DocumentCommands(CodeWindowView& codeWindow, MainWindowView& mainWindow,
                                   TextLines& textLines, platform::MessageBoxes& boxes,
                                   platform::FileDialogs& dialogs, platform::Printer& printer,
                                   PracticeTextSource practiceText, ParkingPlaces parkingPlaces)
    : m_codeWindow(codeWindow), m_mainWindow(mainWindow), m_textLines(textLines), m_boxes(boxes),
      m_dialogs(dialogs), m_printer(printer), m_practiceText(std::move(practiceText)),
      m_parkedText(std::move(parkingPlaces))
{}

// However the program ends (a signal included, which skips Exit), its parked text goes with it: the
// parked file's own destructor deletes it. At a signal's end the window may never have closed (it was
// busy sending), so a file that cannot be deleted is reported from here.
DocumentCommands::~DocumentCommands()
{
    if (m_unattended)
        RemoveParkedText();
}

void DocumentCommands::New1Click()
{
    const bool random = m_practiceText.randomCharacters();
    TextLines generated;
    if (random) {
        if (m_practiceText.nothingSelected()) {
            m_mainWindow.Beep();
            m_boxes.Show(MessageKind::Information, MessageButtons::OkHelp, kGroupSelectionHelp,
                         std::string(kNotSelected));
            return;
        }
        // Generated first, so that a selection that can complete no group is reported before anything
        // is asked or cleared.
        const GenerationResult result = m_practiceText.generate(generated, m_codeWindow.Font().name);
        if (!result.generated) {
            m_mainWindow.Beep();
            m_boxes.Show(MessageKind::Information, MessageButtons::OkHelp, kGroupSelectionHelp,
                         result.whyNot);
            return;
        }
    }
    if (!ResolveUnsavedText())
        return;

    m_documentFileName = DirectoryPart(m_documentFileName) + std::string(kUntitled);
    m_documentBytes = {};
    m_documentBytesPath.clear();
    if (random) {
        m_mainWindow.ShowBlankPanel(true);
        m_mainWindow.SetBlankPanelHourglass(true);
        m_codeWindow.Clear();
        m_textLines = generated;
        m_mainWindow.SetPanel4Caption("Randomly Generated Text");
        m_mainWindow.SetBlankPanelHourglass(false);
        FillCodeWindow(100);
        // Generated text is no change of the user's: nothing to ask about before it is replaced.
        m_codeWindow.SetCodeWindowModified(false);
    } else {
        m_mainWindow.SetPanel4Caption("Enter text from keyboard");
        m_mainWindow.ShowBlankPanel(false);
        m_codeWindow.Clear();
        m_codeWindow.SetVisible(true);
        m_codeWindow.SetFocus();
    }
    m_codeWindow.ClearUndoHistory();
    m_mainWindow.SetCaptionToPath(m_documentFileName);
    m_codeWindow.SetVisible(true);
    m_codeWindow.CaretToStart();
    m_codeWindow.SetFocus();
}

bool DocumentCommands::Open1Click(FileTarget target)
{
    const bool document = target == FileTarget::Document;
    if (document && !ResolveUnsavedText())
        return false;

    platform::FileDialogSettings settings;
    settings.title = "Open File";
    settings.filter = kDocumentFilter;
    settings.filterIndex = document ? kDocumentFilterIndex : kOptionsFilterIndex;
    const std::optional<std::string> chosen = m_dialogs.RunOpenDialog(settings);
    if (!chosen)
        return false;
    if (!document) {
        m_optionsFileName = *chosen;
        return true;
    }

    // The whole file is read before the code window is touched: a file that fails to open or to read
    // leaves the window, and the name that Save would write to, as they were.
    ReadResult file =
        ReadTextFile(*chosen, kMaxCodeWindowLines, kOpenLineLength, ReadEncoding::Detect, KeepBytes::Yes);
    if (!file.error.empty()) {
        ShowError(file.opened ? file.error + "\r\nNothing was loaded." : file.error);
        return false;
    }
    m_documentFileName = *chosen;

    m_mainWindow.ShowBlankPanel(true);
    // The window shows the file's own characters; the text store gets them in code page 1252.
    std::vector<FileLine> lines = FillFromFile(file);
    m_documentBytes = DocumentBytes(file.bytes, std::move(lines), file.encoding);
    m_documentBytesPath = m_documentFileName;
    m_mainWindow.SetCaptionToPath(m_documentFileName);
    if (const std::string notice = OpenNotice(file); !notice.empty())
        m_boxes.Show(MessageKind::Information, MessageButtons::Ok, 0, notice);
    documents::StoreLinesAsSent(m_codeWindow, m_textLines);
    // What was loaded is the file as it is: only the user's own edits make it worth asking about.
    m_codeWindow.SetCodeWindowModified(false);
    m_codeWindow.SetVisible(true);
    m_codeWindow.CaretToStart();
    m_codeWindow.SetFocus();
    m_codeWindow.SetVisible(false);
    return true;
}

// True means that the dialog was dismissed. A failed write has shown its error box and returns
// false as well, so false does not prove that the text was saved.
bool DocumentCommands::Save1Click(FileTarget target)
{
    if (target == FileTarget::OptionsFile)
        return SaveAs1Click(target);
    SaveDocument();
    return m_saveCancelled;
}

bool DocumentCommands::SaveAs1Click(FileTarget target)
{
    if (target == FileTarget::Document) {
        SaveDocumentAs();
        return m_saveCancelled;
    }
    // Cleared first, so that a dialog dismissed in an earlier save does not count for this one.
    m_saveCancelled = false;
    platform::FileDialogSettings settings;
    settings.title = "Save " + NamePart(m_optionsFileName) + " As";
    settings.filter = kDocumentFilter;
    settings.filterIndex = kOptionsFilterIndex;
    settings.fileName = m_optionsFileName;
    const std::optional<std::string> chosen = m_dialogs.RunSaveDialog(settings);
    if (!chosen) {
        m_saveCancelled = true;
        return m_saveCancelled;
    }
    m_optionsFileName = *chosen;
    return m_saveCancelled;
}

DocumentCommands::SaveOutcome DocumentCommands::SaveDocument()
{
    if (!m_documentFileName.empty() && NamePart(m_documentFileName) != kUntitled) {
        m_saveCancelled = false;
        return WriteDocument(m_documentFileName);
    }
    return SaveDocumentAs();
}

DocumentCommands::SaveOutcome DocumentCommands::SaveDocumentAs()
{
    m_saveCancelled = false;
    platform::FileDialogSettings settings;
    settings.title = "Save " + NamePart(m_documentFileName) + " As";
    settings.filter = kDocumentFilter;
    settings.filterIndex = kDocumentFilterIndex;
    settings.fileName = m_documentFileName;
    const std::optional<std::string> chosen = m_dialogs.RunSaveDialog(settings);
    if (!chosen) {
        m_saveCancelled = true;
        return SaveOutcome::Cancelled;
    }
    // The document takes the new name only once it is written there: a failed Save As leaves the name,
    // and the caption that shows it, as they were.
    const SaveOutcome outcome = WriteDocument(*chosen);
    if (outcome == SaveOutcome::Saved) {
        m_documentFileName = *chosen;
        m_mainWindow.SetCaptionToPath(m_documentFileName);
    }
    return outcome;
}

DocumentCommands::SaveOutcome DocumentCommands::WriteDocument(const std::string& path)
{
    // The window's own text, so that no character is lost (code page 1252 when it fits and the file was
    // not UTF-8 before, else UTF-8), with every byte of the file that the user did not change.
    SavePlan plan = m_documentBytes.PlanSave(UnicodeCodeWindowLines());
    if ((plan.partOfFileLost || !plan.shortenedLines.empty()) && SameFile(path, m_documentBytesPath)) {
        const MessageResult answer = m_boxes.Show(MessageKind::Warning, MessageButtons::YesNoCancel, 0,
                                                  ShorteningQuestion(path, plan));
        if (answer != MessageResult::Yes) {
            m_saveCancelled = true;
            return SaveOutcome::Cancelled;
        }
    }
    const WriteResult written = WriteFileBytes(path, plan.data);
    if (!written.ok) {
        ShowError(written.error);
        return SaveOutcome::Failed;
    }
    m_documentBytes = std::move(plan.written);
    m_documentBytesPath = path;
    m_codeWindow.SetCodeWindowModified(false);
    return SaveOutcome::Saved;
}

void DocumentCommands::Print1Click()
{
    const std::optional<int> copies = m_printer.RunPrintDialog();
    if (!copies)
        return;
    // A copy count of 0 or less is printed as one copy.
    const platform::PrintResult printed =
        PrintTextCopies(m_printer, UnicodeCodeWindowLines(), m_codeWindow.Font(), std::max(*copies, 1));
    if (!printed.ok)
        ShowError(printed.error);
}

void DocumentCommands::PrintSetup1Click()
{
    m_printer.RunPrintSetupDialog();
}

void DocumentCommands::Exit1Click()
{
    if (ReadyToEnd())
        m_mainWindow.EndProgram();
}

// A parked file that cannot be deleted brings a warning but does not keep the program from ending.
bool DocumentCommands::ReadyToEnd()
{
    if (!ResolveUnsavedText())
        return false;
    RemoveParkedText();
    return true;
}

void DocumentCommands::RemoveParkedText()
{
    const std::string path = m_parkedText.Path();
    const int error = m_parkedText.Remove();
    // Exit and the close that follows it both try; the user hears of the file once.
    if (error == 0 || m_parkedTextProblemTold)
        return;
    m_parkedTextProblemTold = true;
    Tell(MessageKind::Warning, "Could not delete file \"" + codepage::PathForMessage(path) + "\".\r\n" +
                                   std::strerror(error) + ".");
}

MessageResult DocumentCommands::AskSaveText()
{
    return m_boxes.Show(MessageKind::Confirmation, MessageButtons::YesNoCancel, 0, "Save text?");
}

bool DocumentCommands::ResolveUnsavedText()
{
    if (!m_codeWindow.CodeWindowModified())
        return true;
    switch (AskSaveText()) {
    case MessageResult::Cancel:
        return false;
    case MessageResult::Yes:
        // Only a text that was saved may be thrown away: a save cancelled in its dialog, or one that
        // failed, leaves the command undone.
        return SaveDocument() == SaveOutcome::Saved;
    case MessageResult::No:
    case MessageResult::Ok:
        return true;
    }
    return true;
}

void DocumentCommands::Edit1Click(bool& cancelled)
{
    m_mainWindow.UpdateEditCommands();
    m_mainWindow.SetPanel4Caption("Edit Text for Code");
    cancelled = true;
    m_mainWindow.ShowBlankPanel(false);
    if (!m_codeWindow.IsEnabled())
        m_codeWindow.Enable();
    int stored = m_codeWindow.LineCount();
    // Exactly 300 lines pass untouched. With 350, the last 50 are dropped, the window is refilled
    // with the first 300, and stored becomes 300 to match.
    if (stored > kMaxCodeWindowLines) {
        m_mainWindow.ShowBlankPanel(true);
        m_mainWindow.SetHourglass(true);
        // The window keeps its first 300 lines, so nothing typed before the limit is lost.
        std::vector<std::string> kept = UnicodeCodeWindowLines();
        kept.resize(kMaxCodeWindowLines);
        ReplaceCodeWindowText(kept);
        // Dropping lines changes the document, so it must be asked about even if the text was
        // unmodified before.
        m_codeWindow.SetCodeWindowModified(true);
        m_mainWindow.ShowBlankPanel(false);
        stored = kMaxCodeWindowLines;
    }
    StoreCodeWindowText(stored);
    m_codeWindow.SetVisible(true);
    m_mainWindow.SetHourglass(false);
}

void DocumentCommands::Memo1Change()
{
    if (m_changingText)
        return;
    if (m_codeWindow.LineCount() > kMaxCodeWindowLines)
        Tell(MessageKind::Information,
             "You are exceeding the 300 line maximum!\r\nThe excess will be truncated.");
}

void DocumentCommands::StoreCodeWindowText(int n)
{
    StoreWindowLines(m_codeWindow, m_textLines, n);
}

// The lines are added to what the window already holds, so a caller that wants them alone clears
// it first, as New1Click does. AddLine sets the modified flag.
void DocumentCommands::FillCodeWindow(int n)
{
    assert(n >= 1 && n <= kMaxCodeWindowLines && "FillCodeWindow takes 1 to 300 lines");
    m_changingText = true;
    for (int i = 1; i <= n; ++i)
        m_codeWindow.AddLine(m_textLines.Line(i));
    EndChangingText();
}

void DocumentCommands::AppendLinesToCodeWindow(const std::vector<std::string>& lines)
{
    // Taken before the loop, as each added line sets the flag.
    const bool modified = m_codeWindow.CodeWindowModified();
    m_changingText = true;
    for (const std::string& line : lines)
        m_codeWindow.AddUnicodeLine(line);
    EndChangingText();
    m_codeWindow.SetCodeWindowModified(modified);
}

void DocumentCommands::KeepTextForSending()
{
    // The exact text is kept rather than its lines, because an empty last line is not counted and
    // would be lost. There is one slot, so a second call replaces what the first kept.
    m_textBeforeSending = m_codeWindow.Text();
    m_modifiedBeforeSending = m_codeWindow.CodeWindowModified();
}

void DocumentCommands::PutBackSentText()
{
    // No 300-line warning: the text is the one the user had, not a change.
    m_changingText = true;
    m_codeWindow.SetText(m_textBeforeSending);
    m_changingText = false;
    m_codeWindow.ClearUndoHistory();
    m_codeWindow.SetCodeWindowModified(m_modifiedBeforeSending);
}

bool DocumentCommands::SaveTextForKeyboard()
{
    if (const std::string error = m_parkedText.Write(UnicodeCodeWindowLines()); !error.empty()) {
        ShowError(error + "\r\nKeyboard translation was not started.");
        return false;
    }
    m_modifiedBeforeKeyboard = m_codeWindow.CodeWindowModified();
    m_parkedTextProblemTold = false;
    return true;
}

bool DocumentCommands::RestoreTextAfterKeyboard()
{
    std::vector<std::string> lines;
    if (std::string error; !m_parkedText.Read(lines, error)) {
        ShowError(error + "\r\nThe code window keeps its text.");
        return false;
    }
    ReplaceCodeWindowText(lines);
    // Replacing the whole text would clear the flag; unsaved text from before must still be asked about.
    m_codeWindow.SetCodeWindowModified(m_modifiedBeforeKeyboard);
    return true;
}

std::vector<std::string> DocumentCommands::CodeWindowLines() const
{
    return AllLines(&CodeWindowView::Line);
}

std::vector<std::string> DocumentCommands::UnicodeCodeWindowLines() const
{
    return AllLines(&CodeWindowView::UnicodeLine);
}

// The member pointer chooses the encoding, Line for code page 1252 or UnicodeLine for UTF-8, so
// that both callers share one loop and one count.
std::vector<std::string> DocumentCommands::AllLines(std::string (CodeWindowView::*line)(int) const) const
{
    std::vector<std::string> lines;
    const int count = m_codeWindow.LineCount();
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back((m_codeWindow.*line)(i));
    return lines;
}

// Clear resets the modified flag and each added line sets it, so with no lines it stays clear.
// Callers that need a certain value set it afterwards.
void DocumentCommands::ReplaceCodeWindowText(const std::vector<std::string>& lines)
{
    m_codeWindow.Clear();
    m_changingText = true;
    for (const std::string& line : lines)
        m_codeWindow.AddUnicodeLine(line);
    EndChangingText();
}

std::vector<FileLine> DocumentCommands::FillFromFile(const ReadResult& file)
{
    std::vector<FileLine> lines;
    lines.reserve(file.unicodeLines.size());
    m_codeWindow.Clear();
    m_changingText = true;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < file.unicodeLines.size(); ++i) {
        const int first = m_codeWindow.LineCount();
        m_codeWindow.AddUnicodeLine(file.unicodeLines[i]);
        FileLine line;
        for (int shown = first; shown < m_codeWindow.LineCount(); ++shown)
            line.shown.push_back(m_codeWindow.UnicodeLine(shown));
        if (i < file.bytes.lines.size())
            line.bytes = file.bytes.lines[i];
        line.cut = cut < file.cutLines.size() && file.cutLines[cut] == i;
        cut += line.cut ? 1 : 0;
        lines.push_back(std::move(line));
    }
    EndChangingText();
    return lines;
}

void DocumentCommands::EndChangingText()
{
    m_changingText = false;
    // What the program put in is no edit of the user's to undo.
    m_codeWindow.ClearUndoHistory();
    Memo1Change();
}

void DocumentCommands::ShowError(const std::string& text)
{
    Tell(MessageKind::Error, text);
}

void DocumentCommands::Tell(MessageKind kind, const std::string& text)
{
    if (!m_unattended) {
        m_boxes.Show(kind, MessageButtons::Ok, 0, text);
        return;
    }
    std::string line = text;
    for (std::size_t at; (at = line.find("\r\n")) != std::string::npos;)
        line.replace(at, 2, " ");
    std::cerr << "vntlw: " << line << std::endl;
}

} // namespace documents
