#include "platform/audio/DeferredToneOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

/// What the opener's thread shares with the output: the thread keeps it alive, so that an opening that
/// ends after the output has gone finds it still there.
struct DeferredToneOutput::Opening
{
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<ToneOutputChoice> result;
    bool done = false;
    bool abandoned = false; ///< the output is gone: the opener drops what it opened
};

const Clock& DeferredToneOutput::DefaultClock()
{
    static const SteadyClock clock;
    return clock;
}

DeferredToneOutput::DeferredToneOutput(Opener open, const Clock& clock)
    : m_clock(clock), m_opening(std::make_shared<Opening>())
{
    std::thread([opening = m_opening, open = std::move(open)] {
        ToneOutputChoice choice = open();
        std::unique_lock<std::mutex> lock(opening->mutex);
        opening->done = true;
        if (!opening->abandoned)
            opening->result = std::move(choice);
        lock.unlock();
        opening->ended.notify_all();
        // An abandoned output is closed here, on this thread, as choice goes out of scope.
    }).detach();
}

DeferredToneOutput::~DeferredToneOutput()
{
    std::optional<ToneOutputChoice> late;
    {
        std::unique_lock<std::mutex> lock(m_opening->mutex);
        if (!m_opening->ended.wait_for(lock, std::chrono::duration<double>(kCloseWaitSeconds),
                                       [this] { return m_opening->done; }))
            m_opening->abandoned = true;
        late.swap(m_opening->result);
    }
    // An output opened but never taken is closed here, not on the opener's thread.
}

ToneOutput* DeferredToneOutput::Output() const
{
    if (m_choice)
        return m_choice->output.get();
    {
        // The opener holds the lock only while it hands its result over.
        const std::lock_guard<std::mutex> lock(m_opening->mutex);
        if (!m_opening->result)
            return nullptr;
        m_choice = std::move(m_opening->result);
        m_opening->result.reset();
    }
    HandOver(*m_choice->output);
    return m_choice->output.get();
}

void DeferredToneOutput::HandOver(ToneOutput& output) const
{
    if (m_mode)
        output.SetLatencyMode(*m_mode);
    if (m_stage)
        output.SetPieceStage(std::move(m_stage));
    m_stage = nullptr;
    const ClockInstant now(m_clock.NowSeconds());
    // Live keying that came before is not played late, all at once: only a tone that is still on sounds.
    if (m_live && m_live->on)
        output.ToneOn(m_live->frequencyHz, now);
    m_live.reset();
    if (const std::shared_ptr<const Keying> keying = m_piece.Piece()) {
        (void)HeldHeard(now); // finds out whether it has gone on without sound
        // A piece that waited for the sound starts now (or at its instant); one that went on without it
        // is taken up where it has got to.
        const bool late = std::isfinite(m_lateOrigin.seconds);
        const PieceMoment from = late ? m_piece.From() + (now - m_lateOrigin) : m_piece.From();
        const ClockInstant at = late ? now : std::max(m_piece.At(), now);
        const PieceMoment last = keying->empty() ? m_piece.From() : PieceMoment(keying->back().atSeconds);
        if (from < std::min(m_piece.End(), last)) {
            output.Play(keying, from, at);
            if (std::isfinite(m_piece.End().seconds))
                output.EndPiece(m_piece.End());
        }
    }
    m_piece = {};
    m_lateOrigin = ClockInstant(kNever);
}

void DeferredToneOutput::Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at)
{
    if (ToneOutput* output = Output()) {
        output->Play(std::move(keying), from, at);
        return;
    }
    m_piece.Play(std::move(keying), from, at);
    m_askedAt = ClockInstant(m_clock.NowSeconds());
    m_lateOrigin = ClockInstant(kNever);
}

void DeferredToneOutput::SetPieceStage(StageMaker maker)
{
    if (ToneOutput* output = Output()) {
        output->SetPieceStage(std::move(maker));
        return;
    }
    m_stage = std::move(maker);
}

void DeferredToneOutput::PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at)
{
    if (ToneOutput* output = Output())
        output->PlayAfter(std::move(keying), after, at);
    else
        Play(std::move(keying), PieceMoment(0.0), at); // held: it takes the place of the one held before
}

void DeferredToneOutput::EndPiece(PieceMoment end)
{
    if (ToneOutput* output = Output())
        output->EndPiece(end);
    else
        m_piece.End(end);
}

PieceMoment DeferredToneOutput::HeardPieceSeconds(ClockInstant now) const
{
    if (const ToneOutput* output = Output())
        return output->HeardPieceSeconds(now);
    return HeldHeard(now);
}

PieceMoment DeferredToneOutput::HeldHeard(ClockInstant now) const
{
    if (!m_piece.Piece())
        return PieceMoment(-kNever);
    if (std::isfinite(m_lateOrigin.seconds))
        return m_piece.From() + (now - m_lateOrigin);
    const PieceMoment heard =
        HeardBeforeSound(m_piece.From(), m_piece.At(), m_askedAt, false, now, m_lateOrigin);
    if (std::isfinite(m_lateOrigin.seconds))
        m_lateToSay = !m_lateSaid;
    return heard;
}

std::string DeferredToneOutput::TakeSoundMessage()
{
    if (ToneOutput* output = Output())
        return output->TakeSoundMessage();
    if (!m_lateToSay)
        return {};
    m_lateToSay = false;
    m_lateSaid = true;
    return "Sound is not ready: the sound server does not answer. Vantrel goes on without sound, with the "
           "timing of the code unchanged, and sounds as soon as the server answers.";
}

std::optional<std::string> DeferredToneOutput::SoundOffMessage()
{
    if (Output() == nullptr)
        return std::nullopt;
    return m_choice->soundOffMessage;
}

void DeferredToneOutput::ToneOn(std::uint16_t frequencyHz, ClockInstant at)
{
    if (ToneOutput* output = Output())
        output->ToneOn(frequencyHz, at);
    else if (!IsSilentFrequency(frequencyHz))
        m_live = KeyingEvent{true, frequencyHz, at.seconds};
}

void DeferredToneOutput::ToneOff(ClockInstant at)
{
    if (ToneOutput* output = Output())
        output->ToneOff(at);
    else
        m_live = KeyingEvent{false, 0, at.seconds};
}

void DeferredToneOutput::SetLatencyMode(LatencyMode mode)
{
    if (ToneOutput* output = Output())
        output->SetLatencyMode(mode);
    else
        m_mode = mode;
}

void DeferredToneOutput::Silence()
{
    if (ToneOutput* output = Output()) {
        output->Silence();
        return;
    }
    m_live.reset();
    // The held piece is ended where it is heard, not forgotten: like the outputs it stands for, this one
    // still says how far the piece has got, for a sending that waits for its cancelled character to run
    // out (a close while the sound server does not answer would otherwise wait for ever).
    if (m_piece.Piece())
        m_piece.End(HeldHeard(ClockInstant(m_clock.NowSeconds())));
}

} // namespace platform
