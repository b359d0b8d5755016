#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace forms {

class AppContext;
class MainMenus;
class PanelSounder;
class TBarChrFrm;
class TCodeAttrForm;
class TCodeGenForm;
class TCustomSelectForm;

/// The dialogs of the sending settings: Code Attributes and the three character selections of Options >
/// Code Generation, with the check marks that show the selection in force and the sounder that plays a
/// character panel's pattern. The Barred Characters and Custom Selection dialogs live as long as the main
/// window, hidden until shown; the others are made at their first opening.
class OptionsDialogs
{
public:
    /// canSound: whether a panel may sound now (not while a sending runs); timingApplied: the Code
    /// Attributes dialog's OK chose a timing model; parent owns the dialogs.
    OptionsDialogs(AppContext& app, MainMenus& menus, std::function<bool()> canSound,
                   std::function<void(int)> showTopic, std::function<void(bool)> timingApplied,
                   QWidget& parent);
    ~OptionsDialogs();

    /// Code Attributes... and the selections of Options > Code Generation, whose marks are fresh
    /// whenever the submenu opens.
    void BindCommands(MainMenus& menus);

    /// Puts the check marks of the character selection on the Code Generation entries of both menus.
    void CheckOnStatusOfMenus();
    /// A Koch lesson became the selection: the selection dialogs show it at once, and the marks follow.
    void LessonChosen();
    /// The selection has been loaded from the options file: the marks and any open dialog follow.
    void SelectionLoaded();

    /// Options > Code Attributes...: creates the dialog on first use, then shows and fills it.
    void Codeattributes1Click();
    /// Code Generation > Standard - Group Selection: creates the dialog on first use, then shows and
    /// loads it.
    void StandardGroupSelection1Click();
    /// Code Generation > Standard - Custom Selection.
    void StandardCustomSelection1Click();
    /// Code Generation > Barred Characters - Uppercase.
    void BarredCharactersUppercase1Click();

    /// Which way the Code Attributes dialog derives on OK and Test (kept with the options).
    [[nodiscard]] bool DurationsEdited() const;
    void SetDurationsEdited(bool edited);

    [[nodiscard]] PanelSounder& Sounder() { return *m_panelSounder; }
    /// The Code Attributes and Group Selection dialogs once they have been opened, else nullptr.
    [[nodiscard]] TCodeAttrForm* CodeAttrForm() const { return m_codeAttrForm.get(); }
    [[nodiscard]] TCodeGenForm* CodeGenForm() const { return m_codeGenForm.get(); }
    [[nodiscard]] TCustomSelectForm* CustomSelectForm() const { return m_customSelectForm.get(); }
    [[nodiscard]] TBarChrFrm* BarChrFrm() const { return m_barChrFrm.get(); }

private:
    AppContext& m_app;
    MainMenus& m_menus;
    std::function<void(int)> m_showTopic;
    std::function<void(bool)> m_timingApplied;
    QWidget& m_parent;
    bool m_durationsEdited = false; ///< until the Code Attributes dialog is made, which then keeps it
    // The sounder outlives the dialogs that press it.
    std::unique_ptr<PanelSounder> m_panelSounder;
    std::unique_ptr<TCodeAttrForm> m_codeAttrForm;
    std::unique_ptr<TBarChrFrm> m_barChrFrm;
    std::unique_ptr<TCustomSelectForm> m_customSelectForm;
    std::unique_ptr<TCodeGenForm> m_codeGenForm;
};

} // namespace forms
