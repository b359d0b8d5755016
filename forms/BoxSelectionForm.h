#pragma once

#include "models/PanelSounder.h"
#include "models/SelectionModels.h"

#include <QDialog>
#include <QLabel>

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace forms {

/// A panel that shows a character and tells when the left button goes down on it and up again; Space or
/// Enter on the focused panel acts as the button does, so that it can be sounded from the keyboard.
class CharacterPanel final : public QLabel
{
    Q_OBJECT

public:
    CharacterPanel(const QString& caption, const QFont& font, QWidget* parent);

signals:
    void MouseDown();
    void MouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Down();
    void Up();

    bool m_down = false;
    int m_downKey = 0; ///< the key that holds the panel down, 0 when the mouse does (or nothing)
};

/// What a dialog of character boxes works through, besides its model.
struct BoxSelectionServices
{
    PanelSounder& sounder;
    std::function<void(int context)> showHelp;      ///< opens a help topic
    std::function<void()> selectionChanged;         ///< the main window's Code Generation marks follow
    std::function<void()> otherGenerateOnlyCleared; ///< the other dialog's "Generate ... Only" mark goes
};

/// The frame shared by the Custom Selection and Barred Characters dialogs: the lowered frame that holds
/// the groups of box-and-panel cells, the dot-dash panel under them, OK, Cancel and Help, the popup menu
/// anywhere on the dialog, F1 at the dialog's topic (or the highlighted popup entry's). Not modal, above
/// the main window; created hidden and hidden, not destroyed, when closed. Escape is Cancel; the close box
/// only hides the dialog, confirming and restoring nothing.
class BoxSelectionForm : public QDialog, protected BoxSelectionView
{
    Q_OBJECT

public:
    /// Shows the dialog (centred on the screen the first time), brings it to the front and takes the
    /// activation steps.
    void ShowDialog();

    /// The dialog became the program's active window: the snapshot for Cancel is taken.
    virtual void FormActivate() = 0;
    virtual void OKBitBtnClick() = 0;
    virtual void CancelBitBtnClick() = 0;
    void HelpBitBtnClick();

    [[nodiscard]] QLabel* DotDashPanel() const { return m_dotDashPanel; }
    [[nodiscard]] QMenu* PopupMenu() const { return m_popupMenu; }
    [[nodiscard]] int HelpContext() const { return m_helpContext; }

    /// Escape: Cancel.
    void reject() override;

protected:
    struct Captions
    {
        const char* objectName;
        const char* title;
        const char* popupName;
        const char* helpCaption;
        const char* helpHint;
        int helpContext;
    };

    BoxSelectionForm(BoxSelectionServices services, const Captions& captions, QWidget* parent);

    /// A group of cells inside the frame, columns wide.
    QGridLayout* AddGroup(const char* objectName, const QString& title);
    /// One cell: a check box and its character panel. The box reports clicks to onClick; a press on the
    /// panel shows elements in the dot-dash panel and, unless soundOff says so, sounds them.
    QCheckBox* AddCell(QGridLayout* grid, int index, int columns, const std::string& boxName,
                       const std::string& panelName, const std::string& caption, const QFont& font,
                       std::function<void(bool)> onClick, std::string elements);
    /// An entry of the popup menu, checkable or not, with its help topic (0: the dialog's).
    QAction* AddPopupEntry(const char* name, const char* caption, int helpContext, bool checkable,
                           std::function<void()> handler);
    void AddPopupSeparator();
    /// The popup entries whose check marks ShowMarks sets.
    void SetMarkEntries(QAction* generateOnly, QAction* soundOff);
    /// Whether a panel press only shows the pattern.
    [[nodiscard]] virtual bool SoundOff() const = 0;
    /// The check mark of "Generate ... Only" as the model holds it.
    [[nodiscard]] virtual bool GenerateOnlyMark() const = 0;

    // BoxSelectionView, but for ShowBoxes
    void ShowMarks() override;
    void SelectionChanged() override;
    void ClearOtherGenerateOnlyMark() override;
    void CloseDialog() override { hide(); }

    /// The bold Courier of the character panels.
    [[nodiscard]] static QFont PanelFont();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    BoxSelectionServices m_services;

private:
    void PanelMouseDown(const std::string& elements);
    void PanelMouseUp();

    QFrame* m_frame = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    QLabel* m_dotDashPanel = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_generateOnly = nullptr;
    QAction* m_soundOff = nullptr;
    int m_helpContext = 0;
    bool m_shownBefore = false;
};

} // namespace forms
