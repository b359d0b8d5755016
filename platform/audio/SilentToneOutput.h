#pragma once

#include "platform/core/ToneOutput.h"

namespace platform {

/// The output used when no sound device can be opened: it accepts the keying and plays nothing, so that
/// the sender's timing is unchanged. A piece is "heard" exactly when it is asked for.
class SilentToneOutput final : public ToneOutput
{
public:
    void ToneOn(std::uint16_t, ClockInstant) override {}
    void ToneOff(ClockInstant) override {}
    void SetLatencyMode(LatencyMode) override {}
    void Silence() override {}
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override
    {
        m_piece.Play(std::move(keying), from, at);
    }
    void EndPiece(PieceMoment end) override { m_piece.End(end); }
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override
    {
        return m_piece.Heard(now);
    }

private:
    PieceClock m_piece;
};

} // namespace platform
