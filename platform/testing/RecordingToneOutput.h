#pragma once

#include "platform/core/Clock.h"
#include "platform/core/KeyingLog.h"
#include "platform/core/ToneOutput.h"

#include <cstdint>
#include <vector>

namespace platform {

/// A tone output that only records: tests read the keying back from it, live keying and pieces alike,
/// as clock instants. Given the clock, it shows a piece's keying as it comes due (see KeyingLog).
class RecordingToneOutput final : public ToneOutput
{
public:
    explicit RecordingToneOutput(const Clock* clock = nullptr) : m_log(clock) {}

    void ToneOn(std::uint16_t frequencyHz, ClockInstant at) override
    {
        m_log.Live({true, frequencyHz, at.seconds});
    }
    void ToneOff(ClockInstant at) override { m_log.Live({false, 0, at.seconds}); }
    void SetLatencyMode(LatencyMode mode) override { m_modes.push_back(mode); }
    void Silence() override
    {
        ++m_silences;
        m_log.Silence();
    }
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override
    {
        ++m_plays;
        if (m_staged)
            ++m_stagedPlays;
        m_log.Play(std::move(keying), from, at, m_startDelay);
    }
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at) override
    {
        ++m_plays;
        m_log.PlayAfter(std::move(keying), after, at, m_startDelay);
    }
    void EndPiece(PieceMoment end) override
    {
        m_ends.push_back(end.seconds);
        m_log.EndPiece(end);
    }
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override
    {
        return m_log.HeardPieceSeconds(now);
    }

    /// Records whether a stage is set: tests read which pieces would pass through it.
    void SetPieceStage(StageMaker maker) override { m_staged = static_cast<bool>(maker); }
    [[nodiscard]] bool Staged() const { return m_staged; }
    /// How many of the pieces played (Play) were to pass through a stage.
    [[nodiscard]] int StagedPlays() const { return m_stagedPlays; }

    /// Every piece begins to sound this long after Play at the earliest, like a device that has to start
    /// first (needs the clock).
    void SetStartDelay(double seconds) { m_startDelay = seconds; }

    [[nodiscard]] const std::vector<KeyingEvent>& Events() const { return m_log.Events(); }
    /// Every latency mode asked for, in order (a mode asked for twice running is there twice).
    [[nodiscard]] const std::vector<LatencyMode>& Modes() const { return m_modes; }
    /// How often Silence was called.
    [[nodiscard]] int Silences() const { return m_silences; }
    /// How often a piece was played, and the moments at which pieces were ended.
    [[nodiscard]] int Plays() const { return m_plays; }
    [[nodiscard]] const std::vector<double>& Ends() const { return m_ends; }
    void Clear()
    {
        m_log.Clear();
        m_modes.clear();
        m_ends.clear();
        m_silences = 0;
        m_plays = 0;
        m_stagedPlays = 0;
    }

private:
    KeyingLog m_log;
    std::vector<LatencyMode> m_modes;
    std::vector<double> m_ends;
    int m_silences = 0;
    int m_plays = 0;
    double m_startDelay = 0.0;
    bool m_staged = false;
    int m_stagedPlays = 0;
};

} // namespace platform
