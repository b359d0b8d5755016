#pragma once

#include <QObject>

class QAbstractButton;
class QEvent;

namespace forms {

/// Makes a button's mnemonic (Alt and its underlined letter) click it at the key press. Qt's own
/// handling animates a press and emits clicked only when its animation timer runs out, 100 ms later:
/// far too late for a Pause that must stop the tone under the learner's finger. An ambiguous mnemonic
/// (two buttons of a window with the same letter) keeps Qt's handling, which moves the focus in turn.
class MnemonicAtPress final : public QObject
{
    Q_OBJECT

public:
    /// Watches button's mnemonic for as long as the button lives.
    static void Install(QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MnemonicAtPress(QAbstractButton& button);
};

} // namespace forms
