/*
 * Works out which lines a text control shows by laying out each paragraph again with the control's
 * own font, wrap mode and wrap width. The width is derived first and then used for every
 * paragraph, and the pieces are collected in document order. The control itself is not changed.
 */
#include "forms/CodeWindowLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>

namespace forms {

namespace {

// The width the control's document layout wraps at. Computed from the control's geometry rather than
// read from its viewport, which a hidden control does not resize.
qreal WrapWidth(const QPlainTextEdit& edit)
{
    // With 400 pixels inside the frame, a permanent scroll bar of 16, a document margin of 4 and a
    // cursor of 1, the text gets 400 - 16 - 8 - 1 = 375.
    int width = edit.contentsRect().width();
    if (edit.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= edit.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit.verticalScrollBar());
    return width - 2 * edit.document()->documentMargin() - edit.cursorWidth();
}

} // namespace

std::vector<ShownLine> ShownLines(const QPlainTextEdit& edit)
{
    std::vector<ShownLine> lines;
    const QTextDocument* document = edit.document();
    const bool wrap = edit.lineWrapMode() != QPlainTextEdit::NoWrap;
    const qreal width = WrapWidth(edit);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(wrap ? edit.wordWrapMode() : QTextOption::NoWrap);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // An empty paragraph still takes up a line, so it gets an entry of length 0.
        if (!wrap || text.isEmpty()) {
            lines.push_back({block.blockNumber(), 0, static_cast<int>(text.size())});
            continue;
        }
        QTextLayout layout(text, document->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before start and length are read, since it decides how much
            // text the line takes and where the next one begins.
            line.setLineWidth(width);
            lines.push_back({block.blockNumber(), line.textStart(), line.textLength()});
        }
        layout.endLayout();
    }
    // One entry at most is dropped: "a" followed by two line breaks gives three paragraphs and two
    // lines.
    if (!lines.empty() && lines.back().length == 0 && lines.back().start == 0)
        lines.pop_back();
    return lines;
}

} // namespace forms
