#pragma once

#include "platform/core/KeyingLog.h"
#include "platform/core/ToneOutput.h"
#include "platform/core/WavFile.h"

#include <string>
#include <vector>

namespace platform {

/// A tone output without a device: it records the keying (on any clock, a virtual one included) and
/// turns it into samples with the same synthesiser as the sound output, each edge exactly on the sample
/// of its instant. For audio export and for tests of the sound.
class OfflineToneOutput final : public ToneOutput
{
public:
    static constexpr int kSampleRateHz = 48000;

    void ToneOn(std::uint16_t frequencyHz, ClockInstant at) override;
    void ToneOff(ClockInstant at) override;
    /// Rendering is offline: every mode gives the same samples, and nothing is held back to drop.
    void SetLatencyMode(LatencyMode) override {}
    void Silence() override {}
    /// A piece counts at once, each event at the instant its moment is asked for.
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override
    {
        m_log.Play(std::move(keying), from, at, 0.0);
    }
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at) override
    {
        m_log.PlayAfter(std::move(keying), after, at, 0.0);
    }
    void EndPiece(PieceMoment end) override { m_log.EndPiece(end); }
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override
    {
        return m_log.HeardPieceSeconds(now);
    }

    [[nodiscard]] const std::vector<KeyingEvent>& Events() const { return m_log.Events(); }
    void Clear() { m_log.Clear(); }

    /// The samples (full scale 1.0) from originSeconds, whose instant is sample 0, to endSeconds.
    /// An edge that would begin before sample 0 begins at it.
    [[nodiscard]] std::vector<float> Render(double originSeconds, double endSeconds) const;
    /// From leadSeconds before the first event to leadSeconds after the last one (nothing without events).
    [[nodiscard]] std::vector<float> RenderAll(double leadSeconds) const;
    /// RenderAll as a 16-bit mono WAV file at kSampleRateHz.
    [[nodiscard]] WavWriteResult WriteWav(const std::string& path, double leadSeconds) const;

    /// The samples of a piece's keying from its moment fromSeconds (sample 0) to untilSeconds: the very
    /// samples that the sound output plays for it.
    [[nodiscard]] static std::vector<float> RenderKeying(const Keying& keying, double fromSeconds,
                                                         double untilSeconds);

private:
    KeyingLog m_log;
};

} // namespace platform
