#pragma once

#include "platform/core/ToneOutput.h"

#include <cstdint>

namespace sending {

/// Passes the keying through to the real output until it is shut; from then on only the tone-offs pass.
/// The main window shuts it when it is closed while a character is still sounding, so that the rest of
/// that character, which plays out before the sending can return, stays silent.
class ToneGate final : public platform::ToneOutput
{
public:
    explicit ToneGate(platform::ToneOutput& output) : m_output(output) {}

    void ToneOn(std::uint16_t frequencyHz, platform::ClockInstant at) override
    {
        if (!m_shut)
            m_output.ToneOn(frequencyHz, at);
    }
    void ToneOff(platform::ClockInstant at) override { m_output.ToneOff(at); }
    void SetLatencyMode(platform::LatencyMode mode) override { m_output.SetLatencyMode(mode); }
    void Silence() override { m_output.Silence(); }
    /// A piece still plays while shut, silently: its moments go on with the clock.
    void Play(std::shared_ptr<const platform::Keying> keying, platform::PieceMoment from,
              platform::ClockInstant at) override
    {
        if (m_shut) {
            m_silent.Play(std::move(keying), from, at);
            return;
        }
        m_output.Play(std::move(keying), from, at);
    }
    void PlayAfter(std::shared_ptr<const platform::Keying> keying, platform::PieceMoment after,
                   platform::ClockInstant at) override
    {
        if (m_shut) {
            m_silent.Play(std::move(keying), platform::PieceMoment(0.0), at);
            return;
        }
        m_output.PlayAfter(std::move(keying), after, at);
    }
    void EndPiece(platform::PieceMoment end) override
    {
        m_silent.End(end);
        m_output.EndPiece(end);
    }
    [[nodiscard]] platform::PieceMoment HeardPieceSeconds(platform::ClockInstant now) const override
    {
        return m_silent.Piece() ? m_silent.Heard(now) : m_output.HeardPieceSeconds(now);
    }
    [[nodiscard]] std::string TakeSoundMessage() override { return m_output.TakeSoundMessage(); }
    void SetPieceStage(platform::StageMaker maker) override { m_output.SetPieceStage(std::move(maker)); }

    /// Silences every tone that follows; the sound stops with the next tone-off. A piece played from then
    /// on is not passed on.
    void Shut() { m_shut = true; }
    /// Lets the tones through again: the close that shut the gate did not happen after all.
    void Open() { m_shut = false; }
    [[nodiscard]] bool IsShut() const { return m_shut; }

private:
    platform::ToneOutput& m_output;
    bool m_shut = false;
    platform::PieceClock m_silent;
};

} // namespace sending
