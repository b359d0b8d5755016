/*
 * Stands in for the code window and the main window in tests, holding their state in plain public
 * fields that a test sets up and reads back. In the code window, edits to the text end in one
 * private step that marks the window modified and then reports the change; clearing takes its own
 * path and leaves the window unmodified. The main window's methods just record the last value or
 * count the calls, and never call back.
 */
#pragma once

#include "codepage/Cp1252.h"
#include "documents/CodeWindowView.h"
#include "documents/MainWindowView.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace documents_test {

/// A code window over a vector of lines, held as UTF-8 like the window's own text; Line and AddLine
/// convert from and to code page 1252. Every entry counts as a line; whether the text ends with a line
/// break is kept apart, for Text and SetText.
class FakeCodeWindow final : public documents::CodeWindowView
{
public:
    std::vector<std::string> lines;
    bool endsWithLineBreak = false;
    bool modified = false;
    bool visible = false;
    bool enabled = true;
    bool focused = false;
    int caretResets = 0;
    platform::FontDescription font;
    std::function<void()> onChange; ///< the text changed, as the control's change event reports it
    std::vector<std::string> edits; ///< the clipboard and undo commands, in order

    int LineCount() const override { return static_cast<int>(lines.size()); }
    std::string Line(int i) const override { return codepage::Utf8ToCp1252(UnicodeLine(i)); }
    void ReplaceLine(int i, const std::string& text) override
    {
        lines.at(Index(i)) = codepage::Cp1252ToUtf8(text);
        Changed();
    }
    void AddLine(const std::string& text) override { AddUnicodeLine(codepage::Cp1252ToUtf8(text)); }
    std::string UnicodeLine(int i) const override { return lines.at(Index(i)); }
    void AddUnicodeLine(const std::string& text) override
    {
        lines.push_back(text);
        endsWithLineBreak = true;
        Changed();
    }
    std::string Text() const override
    {
        std::string text;
        // Breaks go between entries, and the flag alone decides about a final one: "a" and "b"
        // give "a\nb", or "a\nb\n" with the flag set.
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i == 0 ? "" : "\n") + lines[i];
        return endsWithLineBreak ? text + "\n" : text;
    }
    void SetText(const std::string& text) override
    {
        lines.clear();
        endsWithLineBreak = !text.empty() && text.back() == '\n';
        // The final break is cut off first, or "a\n" would yield "a" and an extra empty line. "\n"
        // alone leaves an empty body and so one empty line, which Text turns back into "\n".
        const std::string body = endsWithLineBreak ? text.substr(0, text.size() - 1) : text;
        std::size_t start = 0;
        for (std::size_t end = body.find('\n'); end != std::string::npos; end = body.find('\n', start)) {
            lines.push_back(body.substr(start, end - start));
            start = end + 1;
        }
        // What follows the last break is a line even when it is empty, but an empty text has no
        // lines at all; this keeps "" and "\n" apart.
        if (!text.empty())
            lines.push_back(body.substr(start));
        Changed();
    }
    void Clear() override
    {
        lines.clear();
        endsWithLineBreak = false;
        // Reset before the report, so that a handler already sees an unmodified window.
        modified = false;
        if (onChange)
            onChange();
    }
    void Undo() override { edits.emplace_back("undo"); }
    void ClearUndoHistory() override { edits.emplace_back("undo history cleared"); }
    void CutSelection() override { edits.emplace_back("cut"); }
    void CopySelection() override { edits.emplace_back("copy"); }
    void Paste() override { edits.emplace_back("paste"); }
    void DeleteSelection() override { edits.emplace_back("delete"); }
    void SelectAll() override { edits.emplace_back("select all"); }
    void CaretToStart() override { ++caretResets; }
    // A hidden window does not take the focus: asking for it while hidden leaves focused false.
    void SetFocus() override { focused = visible; }
    void SetVisible(bool shown) override
    {
        visible = shown;
        if (!shown)
            focused = false;
    }
    bool IsEnabled() const override { return enabled; }
    void Enable() override { enabled = true; }
    platform::FontDescription Font() const override { return font; }
    bool CodeWindowModified() const override { return modified; }
    void SetCodeWindowModified(bool value) override { modified = value; }

private:
    std::size_t Index(int i) const
    {
        // Valid numbers run from 0 to LineCount() - 1. The throw comes before ReplaceLine reaches
        // Changed, so a bad number neither marks the window modified nor reports a change.
        if (i < 0 || i >= LineCount())
            throw std::out_of_range("line number out of range");
        return static_cast<std::size_t>(i);
    }
    void Changed()
    {
        // Set before the report, so that a handler reads the new state. The check below is needed
        // because calling an empty std::function throws.
        modified = true;
        if (onChange)
            onChange();
    }
};

class FakeMainWindow final : public documents::MainWindowView
{
public:
    bool blankPanelShown = true;
    bool blankPanelHourglass = false;
    bool hourglass = false;
    std::string panel4 = "VNTL";
    std::string caption = "Vantrel";
    int beeps = 0;
    int editCommandUpdates = 0;
    bool ended = false;

    void ShowBlankPanel(bool shown) override { blankPanelShown = shown; }
    void SetBlankPanelHourglass(bool value) override { blankPanelHourglass = value; }
    void SetPanel4Caption(const std::string& text) override { panel4 = text; }
    void SetCaptionToPath(const std::string& path) override { caption = path; }
    void SetHourglass(bool value) override { hourglass = value; }
    void Beep() override { ++beeps; }
    void UpdateEditCommands() override { ++editCommandUpdates; }
    void EndProgram() override { ended = true; }
};

} // namespace documents_test
