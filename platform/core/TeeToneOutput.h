#pragma once

#include "platform/core/ToneOutput.h"

namespace platform {

/// Passes the keying to two outputs: to record what is played (for export, tests and measurements). The
/// first is the one heard.
class TeeToneOutput final : public ToneOutput
{
public:
    // Both outputs are held by reference and not owned, so they must outlive this object.
    TeeToneOutput(ToneOutput& first, ToneOutput& second) : m_first(first), m_second(second) {}

    void ToneOn(std::uint16_t frequencyHz, ClockInstant at) override
    {
        m_first.ToneOn(frequencyHz, at);
        m_second.ToneOn(frequencyHz, at);
    }
    void ToneOff(ClockInstant at) override
    {
        m_first.ToneOff(at);
        m_second.ToneOff(at);
    }
    void SetLatencyMode(LatencyMode mode) override
    {
        m_first.SetLatencyMode(mode);
        m_second.SetLatencyMode(mode);
    }
    void Silence() override
    {
        m_first.Silence();
        m_second.Silence();
    }
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override
    {
        m_first.Play(keying, from, at);
        m_second.Play(std::move(keying), from, at);
    }
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at) override
    {
        m_first.PlayAfter(keying, after, at);
        m_second.PlayAfter(std::move(keying), after, at);
    }
    void EndPiece(PieceMoment end) override
    {
        m_first.EndPiece(end);
        m_second.EndPiece(end);
    }
    /// The first output's: it is the one heard.
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override
    {
        return m_first.HeardPieceSeconds(now);
    }
    [[nodiscard]] std::string TakeSoundMessage() override { return m_first.TakeSoundMessage(); }
    /// The first output's: the second records the keying, not the sound.
    void SetPieceStage(StageMaker maker) override { m_first.SetPieceStage(std::move(maker)); }

private:
    ToneOutput& m_first;
    ToneOutput& m_second;
};

} // namespace platform
