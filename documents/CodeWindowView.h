#pragma once

#include "platform/core/FontDescription.h"

#include <string>

namespace documents {

/// The main window's code window, Memo1, as the document commands use it. Lines are the lines the window
/// shows (with word wrap on, the wrapped pieces), numbered from 0; text is code page 1252.
///
/// The modified flag, CodeWindowModified, is set by every change of the text (typing, pasting, cutting,
/// deleting, undoing, and ReplaceLine or AddLine) except Clear, which resets it.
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
    /// Empties the whole text.
    virtual void Clear() = 0;

    virtual void Undo() = 0;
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
