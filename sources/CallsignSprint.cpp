/*
 * Runs a copying drill whose speed follows the answers. The constructor already draws the first
 * call, so it can be sounded at once; CallSounded then starts the clock, and Answer scores,
 * changes the speed and either keeps the call or draws the next. After the last call, Answer
 * returns an empty result and changes nothing.
 */
#include "sources/CallsignSprint.h"

#include <algorithm>

namespace sources {

namespace {

// Drops blanks inside the text too and raises only a to z, so "k1 a" compares as "K1A".
std::string Normalised(std::string_view typed)
{
    std::string text;
    for (const char c : typed)
        if (c != ' ' && c != '\t')
            text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

} // namespace

CallsignSprint::CallsignSprint(const SprintSettings& settings, std::uint64_t seed)
    : m_settings(settings), m_random(seed),
      m_wpm(std::clamp(settings.StartWpm, kSprintLowestWpm, kSprintHighestWpm))
{
    m_settings.AttemptsPerCall = std::max(1, m_settings.AttemptsPerCall);
    NextCall();
}

void CallsignSprint::NextCall()
{
    ++m_callNumber;
    m_attempt = 1;
    m_call = m_maker.Make(m_random);
}

void CallsignSprint::CallSounded(double atSeconds)
{
    m_soundedAt = atSeconds;
}

SprintAnswer CallsignSprint::Answer(std::string_view typed, double atSeconds)
{
    if (m_finished)
        return {};
    SprintAnswer answer;
    // Copied now, because NextCall below replaces m_call before the return.
    answer.Call = m_call;
    answer.Right = Normalised(typed) == m_call;
    answer.AnswerSeconds = std::max(0.0, atSeconds - m_soundedAt);
    ++m_answers;
    m_answerSecondsSum += answer.AnswerSeconds;
    if (answer.Right) {
        // Worked out before the speed changes, in whole numbers: 5 characters at 21 WPM on attempt
        // 2 give 5 * 21 / 2 = 52.
        answer.Points = static_cast<int>(m_call.size()) * m_wpm / m_attempt;
        m_score += answer.Points;
        ++m_right;
        m_topWpm = std::max(m_topWpm, m_wpm);
        m_wpm = std::min(m_wpm + kSprintSpeedStep, kSprintHighestWpm);
    } else {
        m_wpm = std::max(m_wpm - kSprintSpeedStep, kSprintLowestWpm);
    }
    answer.CallDone = answer.Right || m_attempt >= m_settings.AttemptsPerCall;
    if (!answer.CallDone)
        ++m_attempt;
    else if (m_callNumber >= kSprintCalls)
        m_finished = true;
    else
        NextCall();
    return answer;
}

double CallsignSprint::MeanAnswerSeconds() const
{
    return m_answers == 0 ? 0.0 : m_answerSecondsSum / m_answers;
}

} // namespace sources
