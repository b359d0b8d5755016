#pragma once

#include "platform/audio/OpenToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/ToneOutput.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// The tone output while the sound device is opened on a worker thread, so that the windows are built
/// meanwhile and the window's thread never waits for a sound server (one that hangs would freeze it).
///
/// Until the opening ends, what is asked of the output is held: the latency mode, live keying and the
/// piece played last. A held piece waits for the sound for at most the start grace (as a device that is
/// slow to start would), then goes on on the clock; once the output is there, the piece is handed to it
/// where it has got to, so that it sounds from then on in step; the first time that happens the user is
/// told (TakeSoundMessage). After that every call goes to the output that the opening chose.
///
/// Threads: the opener runs on a thread of its own; every member function is called on the user
/// interface's thread, which takes the opener's result over without waiting.
class DeferredToneOutput final : public ToneOutput
{
public:
    using Opener = std::function<ToneOutputChoice()>;
    /// How long closing waits for an opening still under way; a worker stuck in a sound server that does
    /// not answer is then left to the end of the process. With the output's own wait for its worker, a
    /// close waits on the sound server for a fifth of a second at most.
    static constexpr double kCloseWaitSeconds = 0.1;

    /// Starts open on a worker thread at once. The clock is the one the keying's instants are on.
    explicit DeferredToneOutput(Opener open = OpenToneOutput, const Clock& clock = DefaultClock());
    ~DeferredToneOutput() override;
    DeferredToneOutput(const DeferredToneOutput&) = delete;
    DeferredToneOutput& operator=(const DeferredToneOutput&) = delete;

    void ToneOn(std::uint16_t frequencyHz, ClockInstant at) override;
    void ToneOff(ClockInstant at) override;
    void SetLatencyMode(LatencyMode mode) override;
    void Silence() override;
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override;
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at) override;
    void EndPiece(PieceMoment end) override;
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override;
    [[nodiscard]] std::string TakeSoundMessage() override;
    void SetPieceStage(StageMaker maker) override;
    /// Why there is no sound, for the user (empty when the output plays); nothing while the opening is
    /// still under way. Never waits.
    [[nodiscard]] std::optional<std::string> SoundOffMessage();
    /// True once the opening has ended and its output is in use.
    [[nodiscard]] bool Opened() const { return Output() != nullptr; }

private:
    struct Opening;
    static const Clock& DefaultClock();
    /// The output once the opening has ended (handing over what was held), else null. Never waits.
    ToneOutput* Output() const;
    void HandOver(ToneOutput& output) const;
    /// HeardPieceSeconds of the held piece.
    PieceMoment HeldHeard(ClockInstant now) const;

    const Clock& m_clock;
    std::shared_ptr<Opening> m_opening;
    mutable std::optional<ToneOutputChoice> m_choice;

    // Held until the output is there.
    mutable std::optional<LatencyMode> m_mode;
    mutable StageMaker m_stage;
    mutable std::optional<KeyingEvent> m_live; ///< the latest live keying
    mutable PieceClock m_piece;
    mutable ClockInstant m_askedAt; ///< when the held piece was asked for
    /// Once the held piece has gone on without sound: the instant at which its moment from counts as heard.
    mutable ClockInstant m_lateOrigin{ToneOutput::kNever};
    mutable bool m_lateToSay = false; ///< a piece went on without sound: say so, once
    bool m_lateSaid = false;
};

} // namespace platform
