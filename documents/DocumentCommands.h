#pragma once

#include "documents/CodeWindowView.h"
#include "documents/DocumentBytes.h"
#include "documents/DocumentFileName.h"
#include "documents/LinesAsSent.h"
#include "documents/MainWindowView.h"
#include "documents/ParkedTextFile.h"
#include "documents/TextFile.h"
#include "documents/TextLines.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/Printer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

/// The filter of the Open and Save dialogs: text files, DEF files, all files.
inline constexpr std::string_view kDocumentFilter =
    "Text files (*.TXT)|*.TXT|DEF files (*.DEF)|*.DEF|All files (*.*)|*.*|";
/// Lines in the code window for storing, sending and loading.
inline constexpr int kMaxCodeWindowLines = TextLines::kLines;
/// Characters of a line that Open reads; the rest of a longer line is skipped.
inline constexpr std::size_t kOpenLineLength = 255;

/// What Open, Save and Save As work on: the document in the code window, or the options file, whose name
/// they only choose (the options themselves are read and written elsewhere).
enum class FileTarget
{
    Document,
    OptionsFile
};

/// The information a load shows when it could not take the whole file ("File too large!" with what was
/// left out), or empty when the file was read to its end.
[[nodiscard]] std::string TooLargeMessage(const ReadResult& file);

/// What the practice text generator did.
struct GenerationResult
{
    bool generated = false;
    std::string whyNot; ///< when !generated: why the selection can complete no group (code page 1252)
};

/// What New needs from practice text generation.
struct PracticeTextSource
{
    std::function<bool()> randomCharacters; ///< RandomCharacters of the character selection
    std::function<bool()> nothingSelected;  ///< the selection test for New
    /// Empties all 300 lines of into and fills lines 1 to 100 with practice text for the code window's font.
    std::function<GenerationResult(TextLines& into, const std::string& fontName)> generate;
};

/// The File and Edit commands of the main window, the "Save text?" question, the 300-line limit and the
/// temporary file of keyboard translation. Whenever a command fills the code window (Open, New, the end
/// of a sending or of keyboard translation), Undo starts afresh: it undoes only the user's own edits. Runs on
/// the user interface thread; the windows are reached only through the view interfaces, so every command can
/// be tested without one.
class DocumentCommands
{
public:
    /// parkingPlaces: where the file of this program's own that holds the code window's text during
    /// keyboard translation (the old program's "VNTLW.TMP") may be kept (ParkedTextFile); it is deleted
    /// when these commands go, however the program ends.
    DocumentCommands(CodeWindowView& codeWindow, MainWindowView& mainWindow, TextLines& textLines,
                     platform::MessageBoxes& boxes, platform::FileDialogs& dialogs,
                     platform::Printer& printer, PracticeTextSource practiceText,
                     ParkingPlaces parkingPlaces);
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands&) = delete;
    DocumentCommands& operator=(const DocumentCommands&) = delete;

    /// File > New: random practice text, or an empty window for typing.
    void New1Click();
    /// File > Open (document), or Load Options choosing the options file. Returns true when the user chose a
    /// file (for the document: and it was loaded).
    bool Open1Click(FileTarget target);
    /// File > Save, or Save Options. Returns SaveCancelled.
    bool Save1Click(FileTarget target);
    /// File > Save As. Returns SaveCancelled.
    bool SaveAs1Click(FileTarget target);
    void Print1Click();
    void PrintSetup1Click();
    /// File > Exit: ReadyToEnd, then ends the program through the main window view.
    void Exit1Click();
    /// What Exit does before the program ends, for every way of closing the main window: asks "Save
    /// text?" while the text is modified and, unless the answer is Cancel (or a save that was asked for
    /// failed), deletes the parked text's file. True when the program may end.
    [[nodiscard]] bool ReadyToEnd();
    /// Deletes the parked text's file, if there is one; a failure is reported in a warning box, once for
    /// each parked text.
    void RemoveParkedText();
    /// The program is ending on a termination signal, with nobody to answer: from now on nothing modal is
    /// shown, and what a message box would have said goes to standard error, one line each.
    void ReportOnStandardError() { m_unattended = true; }
    /// Asks "Save text?"; returns Yes, No or Cancel.
    platform::MessageResult AskSaveText();

    /// Opening the Edit menu, or Edit > Edit: uncovers the code window for editing and sets cancelled (the
    /// Cancelled flag of the sending state), so that typed keys are not sounded.
    void Edit1Click(bool& cancelled);
    void Undo1Click() { m_codeWindow.Undo(); }
    void Cut1Click() { m_codeWindow.CutSelection(); }
    void Copy1Click() { m_codeWindow.CopySelection(); }
    void Paste1Click() { m_codeWindow.Paste(); }
    void Delete1Click() { m_codeWindow.DeleteSelection(); }
    void SelectAll1Click() { m_codeWindow.SelectAll(); }
    /// Every change of the code window's text: warns when it holds more than 300 lines. While a command here
    /// fills the window line by line it does nothing, and the command checks once when it is done, so that
    /// a long text gives one warning, not one per line.
    void Memo1Change();

    /// TextLines[i] := the first 100 characters of code window line i - 1, for i = 1..n (0 <= n <= 300).
    void StoreCodeWindowText(int n);
    /// The code window's lines as they are sent, stored as TextLines 1..n; returns n.
    [[nodiscard]] int StoreLinesAsSent() { return documents::StoreLinesAsSent(m_codeWindow, m_textLines); }
    /// Adds TextLines[1..n] to the code window as new last lines (1 <= n <= 300).
    void FillCodeWindow(int n);
    /// Adds UTF-8 lines to the code window as new last lines, with one 300-line check at the end; the
    /// modified flag stays as it was, since the user changed nothing (the command line's file).
    void AppendLinesToCodeWindow(const std::vector<std::string>& lines);

    /// Before a sending empties the code window to echo the text into it: keeps the window's whole text
    /// and its modified flag.
    void KeepTextForSending();
    /// After the sending ended or was cancelled: the code window holds again exactly the text kept by
    /// KeepTextForSending, lines longer than the 100 characters sent included, with its modified flag;
    /// Undo then has nothing to undo.
    void PutBackSentText();

    /// Start of keyboard translation: writes the code window's lines to the temporary file. False, after
    /// an error box, when it could not be written; keyboard translation must then not start, as the text
    /// could not come back.
    [[nodiscard]] bool SaveTextForKeyboard();
    /// Cancel after keyboard translation: replaces the code window's text by the temporary file's lines and
    /// gives back the modified flag it had when they were saved, with nothing to undo. False, after an error
    /// box, when the file cannot be read; the code window then keeps its text.
    [[nodiscard]] bool RestoreTextAfterKeyboard();

    /// The file that holds the code window's text during keyboard translation.
    [[nodiscard]] std::string ParkedTextPath() const { return m_parkedText.Path(); }
    /// The document's path; "UNTITLED" at start.
    [[nodiscard]] const std::string& DocumentFileName() const { return m_documentFileName; }
    /// The options file's path; empty at start.
    [[nodiscard]] const std::string& OptionsFileName() const { return m_optionsFileName; }
    void SetOptionsFileName(std::string path) { m_optionsFileName = std::move(path); }
    /// The result of the most recent Save or Save As: the user dismissed the file dialog.
    [[nodiscard]] bool SaveCancelled() const { return m_saveCancelled; }

private:
    enum class SaveOutcome
    {
        Saved,
        Cancelled,
        Failed
    };

    /// The "Save text?" question of New, Open and Exit: true when the command is to go on.
    bool ResolveUnsavedText();
    SaveOutcome SaveDocument();
    SaveOutcome SaveDocumentAs();
    /// Writes the document to path; asks first when that would write less over the file it came from
    /// than the file held.
    SaveOutcome WriteDocument(const std::string& path);
    /// Open's filling of the code window: the file's lines, each with the window lines it became.
    std::vector<FileLine> FillFromFile(const ReadResult& file);
    std::vector<std::string> CodeWindowLines() const;
    /// The lines in UTF-8, every character kept.
    std::vector<std::string> UnicodeCodeWindowLines() const;
    std::vector<std::string> AllLines(std::string (CodeWindowView::*line)(int) const) const;
    /// Replaces the code window's text by UTF-8 lines.
    void ReplaceCodeWindowText(const std::vector<std::string>& lines);
    void EndChangingText();
    void ShowError(const std::string& text);
    /// A message with an OK button: in a box, or on standard error once ReportOnStandardError was called.
    void Tell(platform::MessageKind kind, const std::string& text);

    CodeWindowView& m_codeWindow;
    MainWindowView& m_mainWindow;
    TextLines& m_textLines;
    platform::MessageBoxes& m_boxes;
    platform::FileDialogs& m_dialogs;
    platform::Printer& m_printer;
    PracticeTextSource m_practiceText;
    ParkedTextFile m_parkedText;
    bool m_unattended = false;
    /// The parked file could not be deleted, and the user was told.
    bool m_parkedTextProblemTold = false;

    std::string m_documentFileName{kUntitled};
    std::string m_optionsFileName;
    bool m_saveCancelled = false;
    /// The document's file as it holds it, so that Save writes back what the window does not show.
    DocumentBytes m_documentBytes;
    /// The file m_documentBytes came from or was last written to.
    std::string m_documentBytesPath;
    bool m_modifiedBeforeKeyboard = false;
    std::string m_textBeforeSending;
    bool m_modifiedBeforeSending = false;
    bool m_changingText = false;
};

} // namespace documents
