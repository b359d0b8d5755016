#pragma once

#include "platform/core/ToneOutput.h"

namespace platform {

/// The output used when no sound device can be opened: it accepts the keying and plays nothing, so that
/// the sender's timing is unchanged. A piece is "heard" exactly when it is asked for.
class SilentToneOutput final : public ToneOutput
{
public:
    void ToneOn(std::uint16_t, double) override {}
    void ToneOff(double) override {}
    void SetLatencyMode(LatencyMode) override {}
    void Silence() override {}
    void Play(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds) override
    {
        m_piece.Play(std::move(keying), fromSeconds, atSeconds);
    }
    void EndPiece(double endSeconds) override { m_piece.End(endSeconds); }
    [[nodiscard]] double HeardPieceSeconds(double nowSeconds) const override
    {
        return m_piece.Heard(nowSeconds);
    }

private:
    PieceClock m_piece;
};

} // namespace platform
