/*
 * Connects the dialogs that edit the sending settings with the menu entries that open them and
 * with the check marks on those entries. The character selection in the application context is the
 * shared state: the selection dialogs work on it, and the marks are worked out from it afresh
 * after each change instead of being tracked. Two dialogs are made in the constructor and refer to
 * each other; the other two wait for their first use.
 */
#include "forms/OptionsDialogs.h"

#include "forms/AppContext.h"
#include "forms/Attrunit.h"
#include "forms/Barchr.h"
#include "forms/Custom.h"
#include "forms/GenUnit.h"
#include "forms/MainMenus.h"
#include "models/PanelSounder.h"

#include <functional>

namespace forms {

OptionsDialogs::OptionsDialogs(AppContext& app, MainMenus& menus, std::function<bool()> canSound,
                               std::function<void(int)> showTopic, std::function<void(bool)> timingApplied,
                               QWidget& parent)
    : m_app(app), m_menus(menus), m_showTopic(std::move(showTopic)),
      m_timingApplied(std::move(timingApplied)), m_parent(parent)
{
    // Made before the dialogs, because the services built for them dereference it.
    m_panelSounder =
        std::make_unique<PanelSounder>(m_app.codeEngine, m_app.services.eventPump, std::move(canSound));
    auto services = [this](std::function<void()> otherGenerateOnlyCleared) {
        return BoxSelectionServices{*m_panelSounder, m_showTopic, [this] { CheckOnStatusOfMenus(); },
                                    std::move(otherGenerateOnlyCleared)};
    };
    generation::CharacterSelection& selection = m_app.characterSelection;
    // The callback names m_customSelectForm, which is still null at this point. It reads the
    // member only when it runs, so it must not run before the constructor has made both dialogs.
    m_barChrFrm = std::make_unique<TBarChrFrm>(
        selection, m_app.services.messageBoxes, m_app.services.beeper,
        services([this] { m_customSelectForm->ClearGenerateOnlyMark(); }), &m_parent);
    m_customSelectForm = std::make_unique<TCustomSelectForm>(
        selection, m_app.services.messageBoxes, m_app.services.beeper,
        services([this] { m_barChrFrm->ClearGenerateOnlyMark(); }), &m_parent);
}

// Defined here, where the dialog types are complete, as unique_ptr needs that to delete them.
OptionsDialogs::~OptionsDialogs() = default;

// To be called once for a given menu object, since Bind takes a row only once. The bound functions
// hold this pointer, so this object must live as long as they can run.
void OptionsDialogs::BindCommands(MainMenus& menus)
{
    menus.Bind(MenuHandle::CodeAttributes, std::bind_front(&OptionsDialogs::Codeattributes1Click, this));
    menus.Bind(MenuHandle::GroupSelection,
               std::bind_front(&OptionsDialogs::StandardGroupSelection1Click, this));
    menus.Bind(MenuHandle::CustomSelection,
               std::bind_front(&OptionsDialogs::StandardCustomSelection1Click, this));
    menus.Bind(MenuHandle::BarredCharacters,
               std::bind_front(&OptionsDialogs::BarredCharactersUppercase1Click, this));
    // The marks are fresh whenever a Code Generation submenu opens, whatever changed them.
    menus.BindOpening(MenuHandle::CodeGenerationMenu, true, [this] { CheckOnStatusOfMenus(); });
}

void OptionsDialogs::CheckOnStatusOfMenus()
{
    const generation::GenerationMarks marks = m_app.characterSelection.GenerationMenuMarks();
    m_menus.SetMarks(MenuHandle::GroupSelection, marks.GroupSelection);
    m_menus.SetMarks(MenuHandle::CustomSelection, marks.CustomSelection);
    m_menus.SetMarks(MenuHandle::BarredCharacters, marks.BarredCharacters);
    // The lesson is recognised from the selection itself; which number is found does not matter
    // here, only that there is one.
    m_menus.SetMarks(MenuHandle::KochLesson,
                     m_app.course.PractisedLesson(m_app.characterSelection).has_value());
}

// Unlike SelectionLoaded, this refreshes both dialogs even while they are hidden.
void OptionsDialogs::LessonChosen()
{
    m_customSelectForm->FormActivate();
    m_barChrFrm->FormActivate();
    CheckOnStatusOfMenus();
}

void OptionsDialogs::SelectionLoaded()
{
    CheckOnStatusOfMenus();
    // An open selection dialog shows the loaded boxes and marks at once, and its Cancel goes back to
    // them; a hidden one takes them when it is next shown.
    for (BoxSelectionForm* dialog : {static_cast<BoxSelectionForm*>(m_barChrFrm.get()),
                                     static_cast<BoxSelectionForm*>(m_customSelectForm.get())}) {
        if (dialog->isVisible())
            dialog->FormActivate();
    }
}

void OptionsDialogs::Codeattributes1Click()
{
    if (!m_codeAttrForm) {
        CodeAttrServices services{m_app.codeAttributes, m_app.services.messageBoxes,
                                  m_app.codeEngine,     [this] { m_app.sendState.InProsign = false; },
                                  m_showTopic,          m_timingApplied};
        m_codeAttrForm = std::make_unique<TCodeAttrForm>(std::move(services), &m_parent);
        // Passes on a value set before the dialog existed, which would otherwise be lost at the
        // first opening.
        m_codeAttrForm->SetDurationsEdited(m_durationsEdited);
    }
    m_codeAttrForm->Codeattributes1Click();
}

bool OptionsDialogs::DurationsEdited() const
{
    return m_codeAttrForm ? m_codeAttrForm->Model().DurationsEdited() : m_durationsEdited;
}

// Once the dialog exists, DurationsEdited reads its model and no longer the member. Set to true
// before the first opening, the member gives the answer true and is handed to the new dialog; if
// the model later turns false, the answer is false although the member still holds true.
void OptionsDialogs::SetDurationsEdited(bool edited)
{
    m_durationsEdited = edited;
    if (m_codeAttrForm)
        m_codeAttrForm->SetDurationsEdited(edited);
}

void OptionsDialogs::StandardGroupSelection1Click()
{
    if (!m_codeGenForm) {
        // The marks callback serves changes the dialog reports later, while the call at the end of
        // this method covers what changed before the click returned.
        CodeGenServices services{m_app.characterSelection,
                                 m_app.services.messageBoxes,
                                 m_app.services.beeper,
                                 m_showTopic,
                                 [this] { CheckOnStatusOfMenus(); },
                                 [this] { StandardCustomSelection1Click(); }};
        m_codeGenForm = std::make_unique<TCodeGenForm>(std::move(services), &m_parent);
    }
    m_codeGenForm->StandardGroupSelection1Click();
    CheckOnStatusOfMenus();
}

void OptionsDialogs::StandardCustomSelection1Click()
{
    m_customSelectForm->StandardCustomSelection1Click();
    CheckOnStatusOfMenus();
}

void OptionsDialogs::BarredCharactersUppercase1Click()
{
    m_barChrFrm->BarredCharactersUppercase1Click();
    CheckOnStatusOfMenus();
}

} // namespace forms
