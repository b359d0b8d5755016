#pragma once

#include <QDialog>
#include <QTimer>

#include <chrono>

namespace forms {

class BevelPanel;

/// The title window shown at start: the product name and version, until its timer fires or it is clicked.
class TTitleForm final : public QDialog
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShowTime{8000};

    /// interval: how long the window stays up without a click.
    explicit TTitleForm(std::chrono::milliseconds interval = kShowTime, QWidget* parent = nullptr);

    /// Starts the timer that closes the window.
    void FormCreate();
    void HiTime1Timer();
    void Panel1Click() { close(); }
    void Panel2Click() { close(); }
    void Label1Click() { close(); }
    void Label6Click() { close(); }
    void Label7Click() { close(); }

    [[nodiscard]] const QTimer& HiTime1() const { return m_hiTime1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::chrono::milliseconds m_interval;
    QTimer m_hiTime1;
    BevelPanel* m_panel1 = nullptr;
    BevelPanel* m_panel2 = nullptr;
};

} // namespace forms
