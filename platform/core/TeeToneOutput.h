#pragma once

#include "platform/core/ToneOutput.h"

namespace platform {

/// Passes the keying to two outputs: to record what is played (for export, tests and measurements). The
/// first is the one heard.
class TeeToneOutput final : public ToneOutput
{
public:
    TeeToneOutput(ToneOutput& first, ToneOutput& second) : m_first(first), m_second(second) {}

    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override
    {
        m_first.ToneOn(frequencyHz, atSeconds);
        m_second.ToneOn(frequencyHz, atSeconds);
    }
    void ToneOff(double atSeconds) override
    {
        m_first.ToneOff(atSeconds);
        m_second.ToneOff(atSeconds);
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
    void Play(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds) override
    {
        m_first.Play(keying, fromSeconds, atSeconds);
        m_second.Play(std::move(keying), fromSeconds, atSeconds);
    }
    void PlayAfter(std::shared_ptr<const Keying> keying, double afterSeconds, double atSeconds) override
    {
        m_first.PlayAfter(keying, afterSeconds, atSeconds);
        m_second.PlayAfter(std::move(keying), afterSeconds, atSeconds);
    }
    void EndPiece(double endSeconds) override
    {
        m_first.EndPiece(endSeconds);
        m_second.EndPiece(endSeconds);
    }
    /// The first output's: it is the one heard.
    [[nodiscard]] double HeardPieceSeconds(double nowSeconds) const override
    {
        return m_first.HeardPieceSeconds(nowSeconds);
    }
    [[nodiscard]] std::string TakeSoundMessage() override { return m_first.TakeSoundMessage(); }
    /// The first output's: the second records the keying, not the sound.
    void SetPieceStage(StageMaker maker) override { m_first.SetPieceStage(std::move(maker)); }

private:
    ToneOutput& m_first;
    ToneOutput& m_second;
};

} // namespace platform
