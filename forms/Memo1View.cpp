#include "forms/Memo1View.h"

#include "codepage/Cp1252.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QString>

#include <cassert>

namespace forms {

namespace {

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(codepage::Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text)
{
    return codepage::Utf8ToCp1252(text.toStdString());
}

} // namespace

int Memo1View::LineCount() const
{
    const QTextDocument* document = m_memo.document();
    // The empty paragraph after a last line break is where typing would go on, not a line of the text.
    return document->blockCount() - (document->lastBlock().text().isEmpty() ? 1 : 0);
}

std::string Memo1View::Line(int i) const
{
    return ToCp1252(BlockText(i));
}

std::string Memo1View::UnicodeLine(int i) const
{
    return BlockText(i).toStdString();
}

QString Memo1View::BlockText(int i) const
{
    assert(i >= 0 && i < LineCount() && "line number out of range");
    return m_memo.document()->findBlockByNumber(i).text();
}

void Memo1View::ReplaceLine(int i, const std::string& text)
{
    assert(i >= 0 && i < LineCount() && "line number out of range");
    const QTextBlock block = m_memo.document()->findBlockByNumber(i);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(FromCp1252(text));
}

void Memo1View::AddLine(const std::string& text)
{
    AddUnicodeLine(codepage::Cp1252ToUtf8(text));
}

void Memo1View::AddUnicodeLine(const std::string& text)
{
    QTextDocument* document = m_memo.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // Each added line ends with a line break, as in a text file; a last line typed without one gets it
    // first, so that the new line starts a line of its own.
    if (!document->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(QString::fromStdString(text));
    cursor.insertBlock();
}

std::string Memo1View::Text() const
{
    // From the blocks, not toPlainText, which turns non-breaking spaces into spaces.
    QString text;
    for (QTextBlock block = m_memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block != m_memo.document()->begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text.toStdString();
}

void Memo1View::SetText(const std::string& text)
{
    m_memo.setPlainText(QString::fromStdString(text));
    m_memo.document()->setModified(true);
    m_memo.moveCursor(QTextCursor::End);
    m_memo.ensureCursorVisible();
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

void Memo1View::ClearUndoHistory()
{
    m_memo.document()->clearUndoRedoStacks();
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
