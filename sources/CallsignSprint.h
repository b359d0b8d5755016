#pragma once

#include "sources/Callsigns.h"
#include "sources/SourceRandom.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sources {

/// The calls of one sprint.
inline constexpr int kSprintCalls = 50;
/// The speeds a sprint moves between, and its step after each answer.
inline constexpr int kSprintLowestWpm = 5;
inline constexpr int kSprintHighestWpm = 50;
inline constexpr int kSprintSpeedStep = 2;

/// The sprint's settings.
struct SprintSettings
{
    int StartWpm = 20;       ///< kSprintLowestWpm..kSprintHighestWpm
    int ToneHz = 600;        ///< 100..1000
    int AttemptsPerCall = 1; ///< 1..3: a wrong answer sounds the call again until they are used

    friend bool operator==(const SprintSettings&, const SprintSettings&) = default;
};

/// What one answer did.
struct SprintAnswer
{
    bool Right = false;
    std::string Call;         ///< the call that was sent
    int Points = 0;           ///< what the answer scored
    bool CallDone = false;    ///< a new call comes next (right, or the last attempt was wrong)
    double AnswerSeconds = 0; ///< from the end of the call's sound to the answer
};

/// One sprint of kSprintCalls calls, on the caller's clock (seconds on any steady scale):
///
///     sounding --CallSounded--> answering --Answer--> sounding (same call again, or the next)
///                                              \--> finished (after the last call)
///
/// A right answer raises the speed by kSprintSpeedStep and a wrong one lowers it, within the bounds; a
/// right answer scores the call's length times the speed it was sent at, divided by the attempt it took.
class CallsignSprint
{
public:
    CallsignSprint(const SprintSettings& settings, std::uint64_t seed);

    /// The call to sound now, and its speed.
    [[nodiscard]] const std::string& CurrentCall() const { return m_call; }
    [[nodiscard]] int Wpm() const { return m_wpm; }
    /// 1..kSprintCalls; the attempt at it, 1..AttemptsPerCall.
    [[nodiscard]] int CallNumber() const { return m_callNumber; }
    [[nodiscard]] int Attempt() const { return m_attempt; }

    /// The call's sound ended at atSeconds: the answer time counts from there.
    void CallSounded(double atSeconds);
    /// The learner's answer (letter case and blanks around it do not count). Ignored once finished.
    SprintAnswer Answer(std::string_view typed, double atSeconds);

    [[nodiscard]] bool Finished() const { return m_finished; }
    [[nodiscard]] int Score() const { return m_score; }
    [[nodiscard]] int RightCalls() const { return m_right; }
    /// The fastest speed a call was copied right at; 0 before any.
    [[nodiscard]] int TopWpm() const { return m_topWpm; }
    /// The mean time from a call's end to its answer, over every answer given.
    [[nodiscard]] double MeanAnswerSeconds() const;

private:
    void NextCall();

    SprintSettings m_settings;
    SourceRandom m_random;
    CallsignMaker m_maker;
    std::string m_call;
    int m_wpm;
    int m_topWpm = 0;
    int m_callNumber = 0;
    int m_attempt = 1;
    int m_score = 0;
    int m_right = 0;
    int m_answers = 0;
    double m_answerSecondsSum = 0;
    double m_soundedAt = 0;
    bool m_finished = false;
};

} // namespace sources
