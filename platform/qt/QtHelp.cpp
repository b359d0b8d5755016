#include "platform/qt/QtHelp.h"

#include "platform/qt/HelpWindow.h"
#include "platform/qt/ScreenFit.h"

#include <QApplication>
#include <QEvent>

namespace platform {

QtHelp::QtHelp() = default;

QtHelp::~QtHelp()
{
    if (m_borrower != nullptr)
        m_borrower->removeEventFilter(this);
    delete m_window;
}

void QtHelp::ShowTopic(int contextNumber)
{
    if (m_window == nullptr) {
        m_window = new HelpWindow;
        FitOnShow(*m_window);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != m_window && modal != m_borrower)
        LendTo(modal);
    m_window->ShowTopic(contextNumber);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QtHelp::LendTo(QWidget* modal)
{
    TakeBack();
    // A window owned by the modal box takes input while the box is open; any other window would not.
    const QRect geometry = m_window->geometry();
    const bool shown = m_window->isVisible();
    m_window->setParent(modal, Qt::Window);
    if (shown)
        m_window->setGeometry(geometry);
    m_borrower = modal;
    modal->installEventFilter(this);
}

void QtHelp::TakeBack()
{
    if (m_borrower == nullptr || m_window == nullptr)
        return;
    m_borrower->removeEventFilter(this);
    m_borrower = nullptr;
    const QRect geometry = m_window->geometry();
    const bool shown = m_window->isVisible();
    m_window->setParent(nullptr, Qt::Window);
    m_window->setGeometry(geometry);
    if (shown)
        m_window->show();
}

bool QtHelp::eventFilter(QObject* watched, QEvent* event)
{
    // The box is closing: the help window becomes a window of its own again before the box goes away.
    if (watched == m_borrower && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        TakeBack();
    return QObject::eventFilter(watched, event);
}

} // namespace platform
