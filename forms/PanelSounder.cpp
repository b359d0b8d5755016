/*
 * Sounds pressed patterns of dots and dashes through the code engine, a short delay after each
 * press. Press posts a pattern to the event pump, Due sounds it when its time comes or queues it
 * behind the one in progress, and Play sends it element by element.
 */
#include "forms/PanelSounder.h"

namespace forms {

PanelSounder::PanelSounder(engine::CodeEngine& code, platform::EventPump& pump, std::function<bool()> mayPlay)
    : m_code(code), m_pump(pump), m_mayPlay(std::move(mayPlay))
{}

void PanelSounder::Press(std::string_view elements)
{
    const double due = m_code.Waiter().Clock().NowSeconds() + kDelaySeconds;
    // The pump's callback holds only a weak pointer, so a press that comes due after m_self is
    // gone does nothing.
    m_pump.CallAt(due, [self = std::weak_ptr<PanelSounder*>(m_self), pattern = std::string(elements)] {
        if (const auto alive = self.lock())
            (*alive)->Due(pattern);
    });
}

void PanelSounder::Due(std::string elements)
{
    // A pattern that comes due while another is sounding waits in m_following; the outer call's
    // loop sounds it, in order of arrival.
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
    if (m_code.Waiter().Abandoned() || (m_mayPlay && !m_mayPlay()))
        return;
    for (char element : elements) {
        if (element == '.')
            m_code.SendDot();
        else
            m_code.SendDash();
    }
}

} // namespace forms
