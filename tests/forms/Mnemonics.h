#pragma once

// Alt and a letter reach one control: the captions of a window that underline the same letter.

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace forms_test {

struct Mnemonics
{
    std::map<QChar, QString> Owners; ///< each underlined letter (lower case) and its first caption
    std::vector<QString> Clashes;    ///< "caption and caption" for every letter underlined twice
};

/// The mnemonics of a window's buttons and of the labels that name a control.
inline Mnemonics MnemonicsOf(const QWidget& window)
{
    Mnemonics m;
    const auto note = [&m](const QString& caption) {
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= caption.size())
            return;
        const QChar letter = caption.at(amp + 1).toLower();
        if (m.Owners.count(letter))
            m.Clashes.push_back(caption + QStringLiteral(" and ") + m.Owners[letter]);
        else
            m.Owners[letter] = caption;
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        note(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            note(label->text());
    return m;
}

} // namespace forms_test
