#pragma once

#include "documents/CodeWindowView.h"

class QPlainTextEdit;
class QString;

namespace forms {

/// The code window Memo1 as the document commands and the sender see it: a line is a paragraph (block) of
/// its document, however word wrap shows it.
class Memo1View final : public documents::CodeWindowView
{
public:
    explicit Memo1View(QPlainTextEdit& memo) : m_memo(memo) {}

    [[nodiscard]] int LineCount() const override;
    [[nodiscard]] std::string Line(int i) const override;
    void ReplaceLine(int i, const std::string& text) override;
    void AddLine(const std::string& text) override;
    [[nodiscard]] std::string UnicodeLine(int i) const override;
    void AddUnicodeLine(const std::string& text) override;
    [[nodiscard]] std::string Text() const override;
    void SetText(const std::string& text) override;
    void Clear() override;

    void Undo() override;
    void ClearUndoHistory() override;
    void CutSelection() override;
    void CopySelection() override;
    void Paste() override;
    void DeleteSelection() override;
    void SelectAll() override;

    void CaretToStart() override;
    void SetFocus() override;
    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsEnabled() const override;
    void Enable() override;
    [[nodiscard]] platform::FontDescription Font() const override;

    [[nodiscard]] bool CodeWindowModified() const override;
    void SetCodeWindowModified(bool modified) override;

private:
    [[nodiscard]] QString BlockText(int i) const;

    QPlainTextEdit& m_memo;
};

} // namespace forms
