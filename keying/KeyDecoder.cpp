#include "keying/KeyDecoder.h"

#include <utility>

namespace keying {

namespace {

// How far each sample moves the estimate of the dot: enough to follow a drifting speed within a few
// characters, little enough that a jittered element hardly moves it.
constexpr double kLearning = 0.15;
// The boundaries, in dots: dot or dash, inside a character or between characters, character or word gap.
constexpr double kDashFrom = 2.0;
constexpr double kCharacterGapFrom = 2.0;
constexpr double kWordGapFrom = 5.0;

} // namespace

KeyDecoder::KeyDecoder(double startWordsPerMinute) : m_dot(DotAt(startWordsPerMinute)) {}

void KeyDecoder::Learn(Seconds dotSample)
{
    m_dot += kLearning * (dotSample - m_dot);
}

void KeyDecoder::KeyDown(Instant at)
{
    if (m_down)
        return;
    Poll(at);
    if (m_started) {
        const Seconds gap = at - m_lastUp;
        if (m_inCharacter) {
            // Poll would have ended the character had the silence reached a character gap.
            m_current.ElementGaps.push_back(gap);
            Learn(gap);
        } else {
            m_current.GapBefore = gap;
            m_current.WordBefore = gap >= kWordGapFrom * m_dot;
        }
    }
    if (!m_inCharacter) {
        m_current.Start = at;
        m_inCharacter = true;
    }
    m_down = true;
    m_lastDown = at;
}

void KeyDecoder::KeyUp(Instant at)
{
    if (!m_down)
        return;
    m_down = false;
    const Seconds mark = at - m_lastDown;
    const bool dash = mark >= kDashFrom * m_dot;
    m_current.Marks.push_back(mark);
    m_current.Pattern += dash ? '-' : '.';
    Learn(dash ? mark / 3.0 : mark);
    m_lastUp = at;
    m_started = true;
    m_spaceGiven = false;
}

void KeyDecoder::Poll(Instant now)
{
    if (m_down || !m_started)
        return;
    // The same sums as NextDeadline's, so that a Poll at the deadline always does its work.
    if (m_inCharacter && now >= m_lastUp + kCharacterGapFrom * m_dot)
        EndCharacter();
    if (!m_inCharacter && !m_spaceGiven && now >= m_lastUp + kWordGapFrom * m_dot) {
        m_text += ' ';
        m_spaceGiven = true;
    }
}

Instant KeyDecoder::NextDeadline() const
{
    if (m_down || !m_started)
        return kNever;
    if (m_inCharacter)
        return m_lastUp + kCharacterGapFrom * m_dot;
    if (!m_spaceGiven)
        return m_lastUp + kWordGapFrom * m_dot;
    return kNever;
}

void KeyDecoder::Finish()
{
    if (m_down)
        return;
    if (m_inCharacter && !m_current.Marks.empty())
        EndCharacter();
}

void KeyDecoder::EndCharacter()
{
    std::string sign = m_signs.SignOf(m_current.Pattern);
    m_current.Text = sign.empty() ? std::string(kUnknownSign) : std::move(sign);
    m_text += m_current.Text;
    m_characters.push_back(std::exchange(m_current, {}));
    m_inCharacter = false;
}

std::string KeyDecoder::TakeText()
{
    return std::exchange(m_text, {});
}

} // namespace keying
