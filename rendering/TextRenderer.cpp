/*
 * Renders a text as keyed audio without waiting in real time, and describes the settings in words.
 * RenderText pulls pieces from a LineSource and sends them through the code engine, whose waits
 * only move a virtual clock. The KeyingRenderer turns the keying into samples, which go to the
 * sink directly or, with band conditions on, through StagedSink first. SettingsComment puts the
 * same settings into one line of text.
 */
#include "rendering/TextRenderer.h"

#include "conditions/BandStage.h"
#include "engine/CodeEngine.h"
#include "platform/core/VirtualClock.h"
#include "sending/TextSender.h"
#include "vntl/Version.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace rendering {

namespace {

/// No echo and no cancel flag: a rendering is stopped only between characters, when the file fails.
class RenderHooks final : public sending::LineSendHooks
{
public:
    // Keeps a reference, so the function must outlive the hooks; RenderText's parameter does.
    explicit RenderHooks(const std::function<bool()>& stopped) : m_stopped(stopped) {}
    void CharacterStarting(char) override {}
    [[nodiscard]] bool Cancelled() const override { return false; }
    [[nodiscard]] bool StopAfterCharacter() override { return m_stopped && m_stopped(); }
    void LineEnding() override {}

private:
    const std::function<bool()>& m_stopped;
};

/// Passes every sample through the band's stage on its way to the sink; silence too, which the band
/// fills with noise.
class StagedSink final : public SampleSink
{
public:
    StagedSink(platform::SampleStage& stage, SampleSink& next) : m_stage(stage), m_next(next) {}
    void Write(std::span<const float> samples) override
    {
        // The samples are const and the stage works in place, hence the copy. 10000 samples pass
        // as blocks of 4096, 4096 and 1808.
        while (!samples.empty()) {
            const std::size_t length = std::min(samples.size(), m_block.size());
            std::copy_n(samples.begin(), length, m_block.begin());
            Pass(length);
            samples = samples.subspan(length);
        }
    }
    void WriteSilence(std::size_t frames) override
    {
        while (frames > 0) {
            const std::size_t length = std::min(frames, m_block.size());
            // Refilled for each block, because the stage has overwritten the last one.
            std::fill_n(m_block.begin(), length, 0.0f);
            Pass(length);
            frames -= length;
        }
    }

private:
    // The next sink gets silence as ordinary samples too, since the stage may have added sound to
    // it.
    void Pass(std::size_t length)
    {
        m_stage.Process(m_block.data(), length);
        m_next.Write(std::span<const float>(m_block.data(), length));
    }

    platform::SampleStage& m_stage;
    SampleSink& m_next;
    std::array<float, 4096> m_block{};
};

} // namespace

// Finish is called only when the whole text was sent, so a stopped or cancelled rendering leaves
// the audio without its ending.
RenderOutcome RenderText(LineSource& text, const RenderSettings& settings, int sampleRateHz, SampleSink& sink,
                         const std::function<bool()>& stopped, const ProgressCallback& progress)
{
    platform::VirtualClock clock;
    // The virtual clock's event loop with nothing scheduled on it: every wait moves the clock straight
    // to its deadline.
    engine::PlanningPump pump(clock);
    // With every condition off the sink takes the synthesiser's samples as they are.
    std::optional<conditions::BandStage> stage;
    // Declared after the stage and before the renderer, so that each is destroyed before what it
    // refers to.
    std::optional<StagedSink> staged;
    if (!conditions::AllOff(settings.conditions)) {
        stage.emplace(settings.conditions,
                      conditions::WantedSignal{static_cast<double>(sampleRateHz),
                                               static_cast<std::uint16_t>(settings.attributes.FreqOfTone),
                                               static_cast<double>(settings.attributes.CharSpeed)});
        staged.emplace(*stage, sink);
    }
    // The audio starts kLeadSeconds before the clock's present time, which leaves a lead-in ahead
    // of the first mark.
    KeyingRenderer renderer(sampleRateHz, clock.NowSeconds() - kLeadSeconds, staged ? *staged : sink);
    engine::CodeAttributes attributes = settings.attributes;
    engine::CodeEngine code(clock, pump, renderer, attributes);
    // These two live outside the loop because a prosign or a word gap can span pieces; the
    // caller's settings stay as they were.
    bool inProsign = settings.inProsign;
    bool wordGapDue = settings.wordGapDue;
    RenderHooks hooks(stopped);

    while (const std::optional<LinePiece> piece = text.NextPiece()) {
        // Only the last part of a long line goes to SendLine, so the end of the line is handled
        // once however many parts it came in.
        const sending::LineOutcome sent =
            piece->endsLine
                ? sending::SendLine(code, piece->text, settings.selection, inProsign, wordGapDue, hooks)
                : sending::SendCharacters(code, piece->text, settings.selection, inProsign, wordGapDue,
                                          hooks);
        if (sent == sending::LineOutcome::Stopped || (stopped && stopped()))
            return RenderOutcome::Stopped;
        // Audio time, not time spent: 96000 samples at 48000 Hz are 2 seconds.
        const double audioSeconds = static_cast<double>(renderer.SamplesWritten()) / sampleRateHz;
        if (progress && !progress({text.Fraction(), audioSeconds}))
            return RenderOutcome::Cancelled;
    }
    // NextPiece returns nothing both at the end and on a read error; only the error text tells
    // them apart.
    if (!text.Error().empty())
        return RenderOutcome::Stopped;
    renderer.Finish(clock.NowSeconds());
    // Asked once more, as Finish can still write samples and the sink may fail on them.
    return (stopped && stopped()) ? RenderOutcome::Stopped : RenderOutcome::Done;
}

std::string SettingsComment(const RenderSettings& settings)
{
    const engine::CodeAttributes& a = settings.attributes;
    char text[400];
    // A long code set name is cut at the buffer's end. The buffer is reused below, which is fine
    // because each part is copied into comment first.
    std::snprintf(text, sizeof text,
                  "Morse code: code speed %d wpm, character speed %d wpm, tone %d Hz, dot %d ms, dash %d ms, "
                  "pause after elements %d ms, between characters %d ms, between words %d ms, delay factor "
                  "%.1f, code set %s, no pause %s",
                  a.CodeSpeed, a.CharSpeed, a.FreqOfTone, a.DurationOfDots, a.DurationOfDashes,
                  a.PauseAfterDotsDashes, a.PauseBetweenCharacters, a.PauseBetweenWords, a.DelayForFastCPU,
                  settings.selection.CodeSet.c_str(), settings.selection.NoPause ? "on" : "off");
    std::string comment = text;
    if (a.StandardTiming)
        comment += ", standard timing";
    if (a.ChirpHz > 0.0) {
        std::snprintf(text, sizeof text, ", chirp %.0f Hz", a.ChirpHz);
        comment += text;
    }
    // FistJitter is a fraction, so 0.15 is shown as 15 %.
    if (!engine::ExactFist(a)) {
        std::snprintf(text, sizeof text, ", fist: jitter %.0f %%, dash %.1f dots", a.FistJitter * 100.0,
                      a.FistDashRatio);
        comment += text;
    }
    const conditions::Conditions& c = settings.conditions;
    if (conditions::AllOff(c))
        return comment;
    std::snprintf(text, sizeof text, ", band (seed %llu):", static_cast<unsigned long long>(c.seed));
    comment += text;
    // The bandwidth is named only along with the noise.
    if (c.noiseOn) {
        std::snprintf(text, sizeof text, " noise %.1f dB SNR in %.0f Hz;", c.snrDb, c.bandwidthHz);
        comment += text;
    }
    if (c.fadingDepthDb > 0.0) {
        std::snprintf(text, sizeof text, " fading %.0f dB %s;", c.fadingDepthDb,
                      c.fadingSpeed == conditions::FadingSpeed::Fast ? "fast" : "slow");
        comment += text;
    }
    if (c.stations > 0) {
        std::snprintf(text, sizeof text, " %d other stations at %.0f dB;", c.stations, c.stationLevelDb);
        comment += text;
    }
    if (c.crashesPerMinute > 0.0) {
        std::snprintf(text, sizeof text, " static %.0f a minute at %.0f dB;", c.crashesPerMinute,
                      c.crashLevelDb);
        comment += text;
    }
    if (c.humPercent > 0.0) {
        std::snprintf(text, sizeof text, " hum %.0f %%;", c.humPercent);
        comment += text;
    }
    // Each band entry ends in a semicolon, and the last one is removed: ", band (seed 1): fading
    // 20 dB slow; hum 5 %".
    comment.pop_back();
    return comment;
}

std::string SoftwareName()
{
    return std::string("Vantrel ") + vntl::kVersion;
}

} // namespace rendering
