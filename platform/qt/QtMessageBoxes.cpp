/*
 * Runs a modal QMessageBox and returns the user's answer as a MessageResult. Show takes the icon
 * from IconOf, the title from Caption and the body from DisplayText, which evens out line ends and
 * converts Windows-1252 bytes to Unicode. A Help button passes the caller's context number to
 * m_help while the box stays open.
 */
#include "platform/qt/QtMessageBoxes.h"

#include "codepage/Cp1252.h"
#include "platform/qt/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the four kinds, for which Caption likewise gives an empty
    // title.
    return QMessageBox::NoIcon;
}

} // namespace

QString QtMessageBoxes::Caption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QObject::tr("Error");
    case MessageKind::Warning:
        return QObject::tr("Warning");
    case MessageKind::Information:
        return QObject::tr("Information");
    case MessageKind::Confirmation:
        return QObject::tr("Confirm");
    }
    return {};
}

QString QtMessageBoxes::DisplayText(const std::string& text)
{
    std::string lines;
    lines.reserve(text.size());
    // Equal codes never pair: CR LF CR LF gives two breaks, and so does LF LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A pair of different line-end codes is one break, in either order.
            const char other = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == other)
                ++i;
            lines += '\n';
            continue;
        }
        lines += c;
    }
    // Converted last: in a single-byte code page the line ends can be matched byte by byte
    // beforehand.
    return QString::fromStdString(codepage::Cp1252ToUtf8(lines));
}

MessageResult QtMessageBoxes::Show(MessageKind kind, MessageButtons buttons, int helpContext,
                                   const std::string& text)
{
    QMessageBox box(IconOf(kind), Caption(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Qt would otherwise guess the format and could render text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    FitOnShow(box);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkHelp: {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        // With Help added, Ok is no longer the lone button that Qt would pick for Escape, so it is
        // named here.
        box.setEscapeButton(QMessageBox::Ok);
        QPushButton* help = box.addButton(QMessageBox::Help);
        // The box's own handler would close it: the Help button shows the topic and the box stays.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, &box,
                         [this, helpContext] { m_help.ShowTopic(helpContext); });
        break;
    }
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the window's close button both answer Cancel, while Enter at first answers
        // Yes.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        // Ok lands here, as does a box that ended without a button; with three buttons that counts
        // as Cancel, never as consent.
        return buttons == MessageButtons::YesNoCancel ? MessageResult::Cancel : MessageResult::Ok;
    }
}

} // namespace platform
