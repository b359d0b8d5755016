#pragma once

#include "platform/core/Help.h"
#include "platform/qt/HelpWindow.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

/// The help shipped with the program, shown in one help window at the topic asked for.
///
/// A help window opened from a modal box (a message box's Help button) is lent to that box as its own
/// window while the box is open, so that it can be read and scrolled; afterwards it stays open on its own.
class QtHelp final : public QObject, public Help
{
    Q_OBJECT

public:
    QtHelp();
    ~QtHelp() override;

    void SetHelpFile(const std::string& name) override { m_file = name; }
    [[nodiscard]] std::string HelpFile() const override { return m_file; }
    void ShowTopic(int contextNumber) override;

    /// The help window, once a topic has been shown; for tests and for closing it with the main window.
    [[nodiscard]] HelpWindow* Window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LendTo(QWidget* modal);
    void TakeBack();

    std::string m_file;
    QPointer<HelpWindow> m_window;
    QPointer<QWidget> m_borrower;
};

} // namespace platform
