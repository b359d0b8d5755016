#pragma once

#include "conditions/BandNoise.h"
#include "conditions/BandSettingsFile.h"
#include "platform/core/SampleStage.h"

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
    /// canSound: whether Test may sound now (not while a sending runs); showTopic shows a help topic;
    /// parent owns the dialog.
    BandConditions(AppContext& app, std::function<bool()> canSound, std::function<void(int)> showTopic,
                   QWidget& parent);
    ~BandConditions();

    void BindCommands(MainMenus& menus);
    /// Options > Conditions...: shows the dialog with the settings in force.
    void Conditions1Click();
    /// Puts settings in force and keeps them in the file (a failure to keep them is told).
    void Apply(const conditions::BandSettings& settings);
    /// The Code Attributes dialog chose a timing model: kept with the band's settings.
    void TimingApplied(bool standardTiming);
    /// Sounds a few seconds of a CQ call with settings, the applied ones put back afterwards; while a
    /// sending runs it only beeps.
    void Test(const conditions::BandSettings& settings);

    /// While it lives, what is sounded passes through the band in force (Translate > Text); then the
    /// previews and keys go back to their own choice.
    class ForText
    {
    public:
        explicit ForText(BandConditions& band) : m_band(band) { m_band.SetTextStage(); }
        ~ForText() { m_band.Refresh(); }
        ForText(const ForText&) = delete;
        ForText& operator=(const ForText&) = delete;

    private:
        BandConditions& m_band;
    };
    /// The previews and keys pass through the band when the settings say so, else nothing does.
    void Refresh();

    [[nodiscard]] TConditionsForm* Form() const { return m_form.get(); }

private:
    void Keep();
    /// What is sounded from now on passes through the band of settings (nothing when all is off).
    void SetStage(const conditions::BandSettings& settings);
    /// SetStage with the band in force.
    void SetTextStage();

    AppContext& m_app;
    std::function<bool()> m_canSound;
    std::function<void(int)> m_showTopic;
    QWidget& m_parent;
    std::unique_ptr<TConditionsForm> m_form;
    /// The last stage's noise, which the next one takes over while the settings match: making it costs
    /// some tens of milliseconds.
    std::shared_ptr<std::shared_ptr<const conditions::BandNoise>> m_noise =
        std::make_shared<std::shared_ptr<const conditions::BandNoise>>();
};

} // namespace forms
