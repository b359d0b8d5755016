#include "forms/Memo1View.h"

#include "documents/Cp1252.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cassert>

namespace forms {

namespace {

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(documents::Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text)
{
    return documents::Utf8ToCp1252(text.toStdString());
}

} // namespace

Memo1View::CacheKey Memo1View::Key() const
{
    return {m_memo.document()->revision(), m_memo.width(), static_cast<int>(m_memo.lineWrapMode()),
            static_cast<int>(m_memo.verticalScrollBarPolicy()), m_memo.font()};
}

const std::vector<ShownLine>& Memo1View::Lines() const
{
    CacheKey key = Key();
    if (!(key == m_cacheKey)) {
        m_cache = ShownLines(m_memo);
        m_cacheKey = std::move(key);
    }
    return m_cache;
}

int Memo1View::LineCount() const
{
    return static_cast<int>(Lines().size());
}

std::string Memo1View::Line(int i) const
{
    const std::vector<ShownLine>& lines = Lines();
    assert(i >= 0 && i < static_cast<int>(lines.size()) && "line number out of range");
    const ShownLine& line = lines[static_cast<std::size_t>(i)];
    const QString text = m_memo.document()->findBlockByNumber(line.block).text().mid(line.start, line.length);
    return ToCp1252(text);
}

void Memo1View::ReplaceLine(int i, const std::string& text)
{
    const std::vector<ShownLine>& lines = Lines();
    assert(i >= 0 && i < static_cast<int>(lines.size()) && "line number out of range");
    const ShownLine line = lines[static_cast<std::size_t>(i)];
    const QTextBlock block = m_memo.document()->findBlockByNumber(line.block);
    QTextCursor cursor(m_memo.document());
    cursor.setPosition(block.position() + line.start);
    cursor.setPosition(block.position() + line.start + line.length, QTextCursor::KeepAnchor);
    cursor.insertText(FromCp1252(text));
}

void Memo1View::AddLine(const std::string& text)
{
    QTextDocument* document = m_memo.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // Each added line ends with a line break, as in a text file; a last line typed without one gets it
    // first, so that the new line starts a line of its own.
    if (!document->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(FromCp1252(text));
    cursor.insertBlock();
}

void Memo1View::Clear()
{
    m_memo.clear();
    m_memo.document()->setModified(false);
}

// Undo and deleting the selection work on the document directly, past the read-only of the code window
// that echoes a sending: they check it themselves.
void Memo1View::Undo()
{
    if (!m_memo.isReadOnly())
        m_memo.undo();
}

void Memo1View::CutSelection()
{
    m_memo.cut();
}

void Memo1View::CopySelection()
{
    m_memo.copy();
}

void Memo1View::Paste()
{
    m_memo.paste();
}

void Memo1View::DeleteSelection()
{
    if (!m_memo.isReadOnly())
        m_memo.textCursor().removeSelectedText();
}

void Memo1View::SelectAll()
{
    m_memo.selectAll();
}

void Memo1View::CaretToStart()
{
    m_memo.moveCursor(QTextCursor::Start);
}

void Memo1View::SetFocus()
{
    m_memo.setFocus();
}

void Memo1View::SetVisible(bool visible)
{
    m_memo.setVisible(visible);
}

bool Memo1View::IsEnabled() const
{
    return m_memo.isEnabled();
}

void Memo1View::Enable()
{
    m_memo.setEnabled(true);
}

platform::FontDescription Memo1View::Font() const
{
    const QFont font = m_memo.font();
    return {ToCp1252(font.family()), font.pointSizeF(), font.bold(), font.italic()};
}

bool Memo1View::CodeWindowModified() const
{
    return m_memo.document()->isModified();
}

void Memo1View::SetCodeWindowModified(bool modified)
{
    m_memo.document()->setModified(modified);
}

} // namespace forms
