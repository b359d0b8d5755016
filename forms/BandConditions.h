#pragma once

#include "conditions/BandSettingsFile.h"

#include <functional>
#include <memory>

class QWidget;

namespace forms {

class AppContext;
class MainMenus;
class TConditionsForm;

/// Options > Conditions...: the band's settings in force (AppContext::bandSettings), the dialog that
/// sets them, and their file in the configuration folder. The timing model and the fist go into the code
/// attributes that the engine reads.
class BandConditions
{
public:
    /// showTopic shows a help topic; parent owns the dialog.
    BandConditions(AppContext& app, std::function<void(int)> showTopic, QWidget& parent);
    ~BandConditions();

    void BindCommands(MainMenus& menus);
    /// Options > Conditions...: shows the dialog with the settings in force.
    void Conditions1Click();
    /// Puts settings in force and keeps them in the file (a failure to keep them is told).
    void Apply(const conditions::BandSettings& settings);
    /// The Code Attributes dialog chose a timing model: kept with the band's settings.
    void TimingApplied(bool standardTiming);
    /// Sounds a few seconds of a CQ call with settings, the applied ones put back afterwards.
    void Test(const conditions::BandSettings& settings);

    [[nodiscard]] TConditionsForm* Form() const { return m_form.get(); }

private:
    void Keep();

    AppContext& m_app;
    std::function<void(int)> m_showTopic;
    QWidget& m_parent;
    std::unique_ptr<TConditionsForm> m_form;
};

} // namespace forms
