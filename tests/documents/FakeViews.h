#pragma once

#include "documents/CodeWindowView.h"
#include "documents/MainWindowView.h"

#include <functional>
#include <string>
#include <vector>

namespace documents_test {

/// A code window over a vector of lines. With a wrap width, AddLine splits a longer line into pieces of
/// that width, as word wrap shows them.
class FakeCodeWindow final : public documents::CodeWindowView
{
public:
    std::vector<std::string> lines;
    bool modified = false;
    bool visible = false;
    bool enabled = true;
    bool focused = false;
    int caretResets = 0;
    std::size_t wrapWidth = 0; ///< 0: no word wrap
    platform::FontDescription font;
    std::function<void()> onChange; ///< the text changed, as the control's change event reports it
    std::vector<std::string> edits; ///< the clipboard and undo commands, in order

    int LineCount() const override { return static_cast<int>(lines.size()); }
    std::string Line(int i) const override { return lines.at(static_cast<std::size_t>(i)); }
    void ReplaceLine(int i, const std::string& text) override
    {
        lines.at(static_cast<std::size_t>(i)) = text;
        Changed();
    }
    void AddLine(const std::string& text) override
    {
        if (wrapWidth == 0 || text.size() <= wrapWidth) {
            lines.push_back(text);
        } else {
            for (std::size_t at = 0; at < text.size(); at += wrapWidth)
                lines.push_back(text.substr(at, wrapWidth));
        }
        Changed();
    }
    void Clear() override
    {
        lines.clear();
        modified = false;
        if (onChange)
            onChange();
    }
    void Undo() override { edits.emplace_back("undo"); }
    void CutSelection() override { edits.emplace_back("cut"); }
    void CopySelection() override { edits.emplace_back("copy"); }
    void Paste() override { edits.emplace_back("paste"); }
    void DeleteSelection() override { edits.emplace_back("delete"); }
    void SelectAll() override { edits.emplace_back("select all"); }
    void CaretToStart() override { ++caretResets; }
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
    void Changed()
    {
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
