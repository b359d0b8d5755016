/*
 * Plays dot-dash patterns a fixed delay after each press, one at a time. Press posts a timed
 * callback that calls Due, which plays the pattern or, while another is playing, queues it for the
 * outer Due to play afterwards.
 */
#include "models/PanelSounder.h"

namespace forms {

PanelSounder::PanelSounder(engine::CodeEngine& code, platform::EventPump& pump, std::function<bool()> mayPlay)
    : m_code(code), m_pump(pump), m_mayPlay(std::move(mayPlay))
{}

void PanelSounder::Press(std::string_view elements)
{
    const double due = m_code.Waiter().Clock().NowSeconds() + kDelaySeconds;
    // The weak pointer makes a late callback do nothing once m_self has expired; the pattern is
    // copied because the caller's view may be gone by then.
    m_pump.CallAt(due, [self = std::weak_ptr<PanelSounder*>(m_self), pattern = std::string(elements)] {
        if (const auto alive = self.lock())
            (*alive)->Due(pattern);
    });
}

void PanelSounder::Introduce(std::string_view elements, int times)
{
    // ".-" three times becomes ".- .- .-", a single press whose spaces sound as character gaps.
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += (i == 0 ? "" : " ") + std::string(elements);
    Press(repeated);
}

void PanelSounder::Due(std::string elements)
{
    if (m_playing) {
        m_following.push_back(std::move(elements));
        return;
    }
    m_playing = true;
    Play(elements);
    while (!m_following.empty()) {
        const std::string next = std::move(m_following.front());
        m_following.pop_front();
        Play(next);
    }
    m_playing = false;
}

void PanelSounder::Play(std::string_view elements)
{
    // Checked per pattern, so queued ones are dropped too; an empty m_mayPlay permits playing.
    if (m_code.Waiter().Abandoned() || (m_mayPlay && !m_mayPlay()))
        return;
    // Made ahead and played as a piece, so that it starts at once from the output's large buffer.
    m_code.SoundAt(m_code.Waiter().KeyingInstant(), [elements](engine::CodeEngine& code) {
        for (char element : elements) {
            if (element == '.')
                code.SendDot();
            else if (element == '-')
                code.SendDash();
            else
                code.CharacterGap();
        }
    });
}

} // namespace forms
