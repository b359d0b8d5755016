#include "rendering/TextRenderer.h"

#include "engine/CodeEngine.h"
#include "platform/core/VirtualClock.h"
#include "sending/TextSender.h"
#include "vntl/Version.h"

#include <cstdio>

namespace rendering {

namespace {

/// No echo and no cancel flag: a rendering is stopped only between characters, when the file fails.
class RenderHooks final : public sending::LineSendHooks
{
public:
    explicit RenderHooks(const std::function<bool()>& stopped) : m_stopped(stopped) {}
    void CharacterStarting(char) override {}
    [[nodiscard]] bool Cancelled() const override { return false; }
    [[nodiscard]] bool StopAfterCharacter() override { return m_stopped && m_stopped(); }
    void LineEnding() override {}

private:
    const std::function<bool()>& m_stopped;
};

} // namespace

RenderOutcome RenderText(LineSource& text, const RenderSettings& settings, int sampleRateHz, SampleSink& sink,
                         const std::function<bool()>& stopped, const ProgressCallback& progress)
{
    platform::VirtualClock clock;
    // The virtual clock's event loop with nothing scheduled on it: every wait moves the clock straight
    // to its deadline.
    engine::PlanningPump pump(clock);
    KeyingRenderer renderer(sampleRateHz, clock.NowSeconds() - kLeadSeconds, sink);
    engine::CodeAttributes attributes = settings.attributes;
    engine::CodeEngine code(clock, pump, renderer, attributes);
    bool inProsign = settings.inProsign;
    bool wordGapDue = settings.wordGapDue;
    RenderHooks hooks(stopped);

    while (const std::optional<LinePiece> piece = text.NextPiece()) {
        const sending::LineOutcome sent =
            piece->endsLine
                ? sending::SendLine(code, piece->text, settings.selection, inProsign, wordGapDue, hooks)
                : sending::SendCharacters(code, piece->text, settings.selection, inProsign, wordGapDue,
                                          hooks);
        if (sent == sending::LineOutcome::Stopped || (stopped && stopped()))
            return RenderOutcome::Stopped;
        const double audioSeconds = static_cast<double>(renderer.SamplesWritten()) / sampleRateHz;
        if (progress && !progress({text.Fraction(), audioSeconds}))
            return RenderOutcome::Cancelled;
    }
    if (!text.Error().empty())
        return RenderOutcome::Stopped;
    renderer.Finish(clock.NowSeconds());
    return (stopped && stopped()) ? RenderOutcome::Stopped : RenderOutcome::Done;
}

std::string SettingsComment(const RenderSettings& settings)
{
    const engine::CodeAttributes& a = settings.attributes;
    char text[400];
    std::snprintf(text, sizeof text,
                  "Morse code: code speed %d wpm, character speed %d wpm, tone %d Hz, dot %d ms, dash %d ms, "
                  "pause after elements %d ms, between characters %d ms, between words %d ms, delay factor "
                  "%.1f, code set %s, no pause %s",
                  a.CodeSpeed, a.CharSpeed, a.FreqOfTone, a.DurationOfDots, a.DurationOfDashes,
                  a.PauseAfterDotsDashes, a.PauseBetweenCharacters, a.PauseBetweenWords, a.DelayForFastCPU,
                  settings.selection.CodeSet.c_str(), settings.selection.NoPause ? "on" : "off");
    return text;
}

std::string SoftwareName()
{
    return std::string("Vantrel ") + vntl::kVersion;
}

} // namespace rendering
