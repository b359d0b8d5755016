#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace platform {

/// A window that browses the help topics: one page per context number, with Contents, Back and Forward.
class HelpWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// Shows the page of contextNumber, or the contents when there is no such page.
    void ShowTopic(int contextNumber);
    /// The page shown.
    [[nodiscard]] QUrl Source() const;
    /// The page's title, as the window's caption shows it.
    [[nodiscard]] QString TopicTitle() const;
    /// The address of a topic's page; empty when the program has no page for it.
    [[nodiscard]] static QUrl TopicUrl(int contextNumber);

private:
    void SourceChanged();

    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

} // namespace platform
