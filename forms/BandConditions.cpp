#include "forms/BandConditions.h"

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

BandConditions::BandConditions(AppContext& app, std::function<void(int)> showTopic, QWidget& parent)
    : m_app(app), m_showTopic(std::move(showTopic)), m_parent(parent)
{}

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
    const conditions::BandSettings applied = m_app.bandSettings;
    m_app.bandSettings = settings;
    m_app.codeEngine.SoundPiece(piece, m_app.codeEngine.Waiter().KeyingInstant());
    m_app.bandSettings = applied;
}

} // namespace forms
