/*
 * Builds a separate window around a QTextBrowser that shows help pages held as Qt resources.
 * ShowTopic turns a context number into an address through TopicUrl and hands it to the browser.
 * When the browser's source changes, by button, link or ShowTopic, its signal reaches
 * SourceChanged, which sets the caption from the page's title. The browser keeps the history, so
 * Back and Forward only pass clicks on to it.
 */
#include "platform/qt/HelpWindow.h"

#include "help/HelpResources.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kContentsTopic = 1;
}

// Qt::Window keeps this a top-level window even when it has a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    help::InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    // Help never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* contents = new QToolButton(this);
    contents->setObjectName(QStringLiteral("HelpContentsButton"));
    contents->setText(tr("&Contents"));
    contents->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    contents->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("HelpBackButton"));
    m_back->setText(tr("&Back"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("HelpForwardButton"));
    m_forward->setText(tr("&Forward"));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QToolButton* button : {contents, m_back, m_forward})
        button->setAutoRaise(true);
    auto* close = new QToolButton(this);
    close->setText(tr("Close"));
    close->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links whose scheme is neither file nor qrc open in the desktop's handler, not in this
    // window.
    m_browser->setOpenExternalLinks(true);
    m_browser->setFrameShape(QFrame::NoFrame);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(contents);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addWidget(m_browser);

    connect(contents, &QToolButton::clicked, this, [this] { ShowTopic(kContentsTopic); });
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    // Closing only hides the window, as WA_DeleteOnClose is not set; a later show finds the same
    // page and history.
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::SourceChanged);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // No page has been visited yet; the browser's two signals enable the buttons as history builds
    // up.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // About 90 characters a line and 36 lines, whatever the desktop's font.
    const QFontMetrics metrics(m_browser->font());
    // The surplus over 90 and 36 leaves room for margins, scroll bar and buttons: an average width
    // of 8 and a spacing of 17 give 800 by 646.
    resize(metrics.averageCharWidth() * 100, metrics.lineSpacing() * 38);
}

QUrl HelpWindow::TopicUrl(int contextNumber)
{
    // Topic 7 is looked up as :/help/7.html, the form QFile takes, and returned as
    // qrc:/help/7.html, the form the browser takes.
    const QString path = QStringLiteral(":/help/%1.html").arg(contextNumber);
    if (!QFile::exists(path))
        return {};
    return QUrl(QStringLiteral("qrc") + path);
}

void HelpWindow::ShowTopic(int contextNumber)
{
    QUrl url = TopicUrl(contextNumber);
    if (url.isEmpty())
        url = TopicUrl(kContentsTopic);
    // An address with a fragment differs from the plain one, so asking again from a section of the
    // page sets the source anew.
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
}

QUrl HelpWindow::Source() const
{
    return m_browser->source();
}

QString HelpWindow::TopicTitle() const
{
    return m_browser->documentTitle();
}

void HelpWindow::SourceChanged()
{
    const QString title = TopicTitle();
    setWindowTitle(title.isEmpty() ? tr("Vantrel Help") : tr("%1 - Vantrel Help").arg(title));
}

} // namespace platform
