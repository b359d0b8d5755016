#pragma once

#include "platform/core/FontDescription.h"

#include <string>

namespace documents {

/// The main window's code window, Memo1, as the document commands use it. Lines are the lines of the
/// text, numbered from 0, whatever the window's width: word wrap only changes how they are shown. A last
/// line that is empty (the text ends with a line break) is not counted. Line, ReplaceLine and AddLine
/// speak code page 1252, the text that is stored and sent; the Unicode operations give and take the
/// window's own text in UTF-8, every character kept, for what is saved and put back.
///
/// The modified flag, CodeWindowModified, is set by every change of the text (typing, pasting, cutting,
/// deleting, undoing, and ReplaceLine, AddLine, AddUnicodeLine or SetText) except Clear, which resets it.
class CodeWindowView
{
public:
    virtual ~CodeWindowView() = default;

    [[nodiscard]] virtual int LineCount() const = 0;
    /// Line i, 0 <= i < LineCount().
    [[nodiscard]] virtual std::string Line(int i) const = 0;
    virtual void ReplaceLine(int i, const std::string& text) = 0;
    /// Adds text as a new last line.
    virtual void AddLine(const std::string& text) = 0;
    /// Line i, 0 <= i < LineCount(), in UTF-8 as the window holds it.
    [[nodiscard]] virtual std::string UnicodeLine(int i) const = 0;
    /// Adds UTF-8 text as a new last line.
    virtual void AddUnicodeLine(const std::string& text) = 0;
    /// The whole text exactly, in UTF-8, lines separated by "\n".
    [[nodiscard]] virtual std::string Text() const = 0;
    /// Replaces the whole text by text as Text gives it, with the caret at its end.
    virtual void SetText(const std::string& text) = 0;
    /// Empties the whole text.
    virtual void Clear() = 0;

    virtual void Undo() = 0;
    /// Forgets every edit Undo could undo, once the program has filled the window.
    virtual void ClearUndoHistory() = 0;
    virtual void CutSelection() = 0;
    virtual void CopySelection() = 0;
    virtual void Paste() = 0;
    virtual void DeleteSelection() = 0;
    virtual void SelectAll() = 0;

    virtual void CaretToStart() = 0;
    /// Gives the window the focus; only called while it is shown.
    virtual void SetFocus() = 0;
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    [[nodiscard]] virtual platform::FontDescription Font() const = 0;

    [[nodiscard]] virtual bool CodeWindowModified() const = 0;
    virtual void SetCodeWindowModified(bool modified) = 0;
};

} // namespace documents
