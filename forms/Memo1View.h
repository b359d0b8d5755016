#pragma once

#include "documents/CodeWindowView.h"
#include "forms/CodeWindowLines.h"

#include <QFont>

#include <vector>

class QPlainTextEdit;

namespace forms {

/// The code window Memo1 as the document commands and the sender see it: lines as the window shows them
/// (wrapped pieces while word wrap is on), text in code page 1252.
class Memo1View final : public documents::CodeWindowView
{
public:
    explicit Memo1View(QPlainTextEdit& memo) : m_memo(memo) {}

    [[nodiscard]] int LineCount() const override;
    [[nodiscard]] std::string Line(int i) const override;
    void ReplaceLine(int i, const std::string& text) override;
    void AddLine(const std::string& text) override;
    void Clear() override;

    void Undo() override;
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

    /// The lines as shown now. Kept until the text, the font, the width or the wrapping changes, so that
    /// reading the lines one by one costs one layout of the text.
    [[nodiscard]] const std::vector<ShownLine>& Lines() const;

private:
    struct CacheKey
    {
        int revision = -1;
        int width = -1;
        int wrapMode = -1;
        int verticalBar = -1;
        QFont font;
        bool operator==(const CacheKey&) const = default;
    };
    [[nodiscard]] CacheKey Key() const;

    QPlainTextEdit& m_memo;
    mutable CacheKey m_cacheKey;
    mutable std::vector<ShownLine> m_cache;
};

} // namespace forms
