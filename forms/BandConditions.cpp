#include "forms/BandConditions.h"

#include "conditions/BandStage.h"
#include "forms/AppContext.h"
#include "forms/ConditionsForm.h"
#include "forms/MainMenus.h"
#include "sending/TextSender.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace forms {
namespace {

// What Test sounds, and for how long at most: at a slow speed, the elements that end within it.
constexpr std::string_view kTestText = "CQ CQ DE VNTL VNTL K";
constexpr double kTestSeconds = 5.0;

/// Nothing to show, nothing to cancel: the test call is keyed ahead whole.
class QuietHooks final : public sending::LineSendHooks
{
public:
    void CharacterStarting(char) override {}
    [[nodiscard]] bool Cancelled() const override { return false; }
    [[nodiscard]] bool StopAfterCharacter() override { return false; }
    void LineEnding() override {}
};

} // namespace

BandConditions::BandConditions(AppContext& app, std::function<bool()> canSound,
                               std::function<void(int)> showTopic, QWidget& parent)
    : m_app(app), m_canSound(std::move(canSound)), m_showTopic(std::move(showTopic)), m_parent(parent)
{
    // The settings read at start-up decide whether previews and keys sound through the band.
    Refresh();
}

BandConditions::~BandConditions() = default;

void BandConditions::BindCommands(MainMenus& menus)
{
    menus.Bind(MenuHandle::Conditions, std::bind_front(&BandConditions::Conditions1Click, this));
}

void BandConditions::Conditions1Click()
{
    if (!m_form) {
        TConditionsForm::Actions actions{[this](const conditions::BandSettings& s) { Apply(s); },
                                         [this](const conditions::BandSettings& s) { Test(s); }, m_showTopic};
        m_form = std::make_unique<TConditionsForm>(std::move(actions), &m_parent);
    }
    m_form->Open(m_app.bandSettings);
}

void BandConditions::Apply(const conditions::BandSettings& settings)
{
    m_app.bandSettings = settings;
    conditions::ApplyTiming(settings, m_app.codeAttributes);
    Keep();
    Refresh();
}

void BandConditions::Refresh()
{
    if (m_app.bandSettings.onPreviewsAndKeys)
        SetStage(m_app.bandSettings);
    else
        m_app.toneGate.SetPieceStage(nullptr);
}

void BandConditions::SetTextStage()
{
    SetStage(m_app.bandSettings);
}

void BandConditions::SetStage(const conditions::BandSettings& settings)
{
    if (conditions::AllOff(settings.conditions)) {
        m_app.toneGate.SetPieceStage(nullptr);
        return;
    }
    // The tone and speed are read when each piece is handed over: they may change in between.
    const engine::CodeAttributes& attributes = m_app.codeAttributes;
    m_app.toneGate.SetPieceStage(
        [band = settings.conditions, &attributes, noise = m_noise,
         variation = std::uint64_t{0}](double rateHz) mutable -> std::unique_ptr<platform::SampleStage> {
            const conditions::WantedSignal signal{rateHz, static_cast<std::uint16_t>(attributes.FreqOfTone),
                                                  static_cast<double>(attributes.CharSpeed)};
            // Each piece after the first (the text again after Pause, the next typed key) hears the band go
            // on rather than start over.
            auto stage = std::make_unique<conditions::BandStage>(band, signal, *noise, variation++);
            *noise = stage->Noise();
            return stage;
        });
}

void BandConditions::TimingApplied(bool standardTiming)
{
    if (m_app.bandSettings.standardTiming == standardTiming)
        return;
    m_app.bandSettings.standardTiming = standardTiming;
    Keep();
}

void BandConditions::Keep()
{
    if (m_app.bandSettingsPath.empty())
        return; // no configuration folder: nothing is kept
    const std::string error = conditions::WriteBandSettings(m_app.bandSettingsPath, m_app.bandSettings);
    if (!error.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         error);
}

void BandConditions::Test(const conditions::BandSettings& settings)
{
    // The dialog stays usable while a text is sent; its test must not sound into that sending.
    if (m_canSound && !m_canSound()) {
        m_app.services.beeper.Beep();
        return;
    }
    engine::CodeAttributes attributes = m_app.codeAttributes;
    conditions::ApplyTiming(settings, attributes);
    const generation::CharacterSelection selection = m_app.characterSelection;
    engine::Piece piece = engine::PlanPiece(attributes, [&](engine::CodeEngine& code) {
        bool inProsign = false;
        bool wordGapDue = false;
        QuietHooks hooks;
        (void)sending::SendCharacters(code, kTestText, selection, inProsign, wordGapDue, hooks);
    });
    if (piece.lengthSeconds > kTestSeconds) {
        platform::Keying cut;
        for (const platform::KeyingEvent& event : *piece.keying) {
            if (event.atSeconds > kTestSeconds)
                break;
            cut.push_back(event);
        }
        if (!cut.empty() && cut.back().on)
            cut.pop_back();
        piece.lengthSeconds = cut.empty() ? 0.0 : cut.back().atSeconds;
        piece.keying = std::make_shared<const platform::Keying>(std::move(cut));
    }
    // The test is heard through the dialog's band, whatever the previews' choice.
    SetStage(settings);
    m_app.codeEngine.SoundPiece(piece, m_app.codeEngine.Waiter().KeyingInstant());
    Refresh();
}

} // namespace forms
