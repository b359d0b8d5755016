#pragma once

#include "platform/core/Oscillator.h"
#include "platform/core/ToneOutput.h"

#include <array>
#include <cstdint>
#include <span>

namespace rendering {

/// Takes rendered samples block by block (full scale 1.0).
class SampleSink
{
public:
    virtual ~SampleSink() = default;
    virtual void Write(std::span<const float> samples) = 0;
    /// frames samples of silence (zeros), which need no conversion.
    virtual void WriteSilence(std::size_t frames) = 0;
};

/// A tone output that turns the keying into samples as it comes, with the synthesiser of the live
/// output, each edge's 50 % point on the sample of its instant, and hands them on in blocks: however long
/// the text, it holds only a block and the few keying events still ahead.
///
/// A sample is written only once every edge that can shape it is known: an edge is shortened when its
/// neighbour comes closer than a ramp, so rendering stops short of the last edge scheduled until the
/// next one has come (or Finish).
class KeyingRenderer final : public platform::ToneOutput
{
public:
    /// originSeconds is the clock instant of sample 0; keying before it is moved up to it.
    KeyingRenderer(double sampleRateHz, double originSeconds, SampleSink& sink);

    void ToneOn(std::uint16_t frequencyHz, platform::ClockInstant at) override;
    void ToneOff(platform::ClockInstant at) override;
    /// Rendering is offline: every mode gives the same samples, and nothing is held back to drop.
    void SetLatencyMode(platform::LatencyMode) override {}
    void Silence() override {}
    /// A piece is rendered as the live keying of its moments, each at the instant it is asked for.
    void Play(std::shared_ptr<const platform::Keying> keying, platform::PieceMoment from,
              platform::ClockInstant at) override
    {
        m_piece.Play(keying, from, at);
        if (!keying)
            return;
        for (const platform::KeyingEvent& event : *keying) {
            if (event.atSeconds < from.seconds)
                continue;
            if (event.on)
                ToneOn(event.frequencyHz, m_piece.InstantOf(platform::PieceMoment(event.atSeconds)));
            else
                ToneOff(m_piece.InstantOf(platform::PieceMoment(event.atSeconds)));
        }
    }
    void EndPiece(platform::PieceMoment end) override { m_piece.End(end); }
    [[nodiscard]] platform::PieceMoment HeardPieceSeconds(platform::ClockInstant now) const override
    {
        return m_piece.Heard(now);
    }

    /// Renders everything up to endSeconds (the last keying plays out in full, whatever endSeconds).
    void Finish(double endSeconds);
    /// The samples handed to the sink so far.
    [[nodiscard]] std::int64_t SamplesWritten() const { return m_oscillator.NextSample(); }
    [[nodiscard]] double SampleRateHz() const { return m_oscillator.SampleRateHz(); }

private:
    void Place(bool on, std::uint16_t frequencyHz, double atSeconds);
    /// After the last tone-off has faded, everything up to the next edge is silence: most of a text's
    /// samples are, and they need no synthesis or conversion. The first sample of that silence, while the
    /// tone is scheduled off.
    [[nodiscard]] std::int64_t SilentFrom() const;
    void RenderTo(std::int64_t endSample, std::int64_t silentFrom);

    static constexpr std::size_t kBlock = 4096;

    platform::Oscillator m_oscillator;
    platform::PieceClock m_piece;
    double m_origin;
    SampleSink& m_sink;
    double m_lastSample = 0.0;
    std::array<float, kBlock> m_block{};
};

} // namespace rendering
