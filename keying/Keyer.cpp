/*
 * Turns paddle contacts into alternating key-down and key-up edges. Press and Release first run
 * the keyer up to their instant, so that decisions due earlier are made with the contacts as they
 * were, and only then change the contact state. StartElement fixes when the mark and its period
 * end; AdvanceTo walks those ends and asks ChooseNext what follows. Straight-key presses bypass
 * elements and write edges directly. Edges gather in m_edges until TakeEdges hands them over.
 */
#include "keying/Keyer.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace keying {

namespace {

constexpr std::size_t Index(Paddle paddle)
{
    return paddle == Paddle::Left ? 0 : 1;
}

} // namespace

Keyer::Keyer(const KeyerSettings& settings) : m_settings(settings) {}

void Keyer::SetSettings(const KeyerSettings& settings)
{
    // The ends of an element under way are already fixed, so a new speed or weight shows first in
    // the next element; mode and swap are read afresh at each decision.
    m_settings = settings;
}

Paddle Keyer::PaddleOf(Element element) const
{
    // The comparison works as an exclusive or: a dot is left when unswapped (true != false), a
    // dash is left when swapped (false != true).
    const bool left = (element == Element::Dot) != m_settings.SwapPaddles;
    return left ? Paddle::Left : Paddle::Right;
}

bool Keyer::Closed(Element element) const
{
    return m_closed[Index(PaddleOf(element))];
}

bool Keyer::MemoryEnabled(Element element) const
{
    return element == Element::Dot ? m_settings.DotMemory : m_settings.DashMemory;
}

void Keyer::Press(Paddle paddle, Instant at)
{
    AdvanceTo(at);
    const bool wasClosed = m_closed[Index(paddle)];
    m_closed[Index(paddle)] = true;
    if (m_settings.Mode == KeyerMode::StraightKey) {
        if (!m_keyDown)
            Edge(true, at);
        return;
    }
    // A repeated report of a closed contact must neither start an element nor set a memory.
    if (wasClosed)
        return;
    const Element element = PaddleOf(Element::Dot) == paddle ? Element::Dot : Element::Dash;
    m_lastClosed = element;
    if (m_phase == Phase::Idle) {
        StartElement(element, at);
        return;
    }
    // A closing of the other paddle while an element is under way is remembered, so that a quick tap
    // between two decisions is still sent.
    if (element != m_element && MemoryEnabled(element))
        m_memory[static_cast<std::size_t>(element)] = true;
}

void Keyer::Release(Paddle paddle, Instant at)
{
    AdvanceTo(at);
    m_closed[Index(paddle)] = false;
    // Either contact holds the straight key down, so the key opens only when both are open.
    if (m_settings.Mode == KeyerMode::StraightKey && m_keyDown && !m_closed[0] && !m_closed[1])
        Edge(false, at);
}

bool Keyer::ChooseNext(Element& next) const
{
    const Element other = m_element == Element::Dot ? Element::Dash : Element::Dot;
    const bool otherWanted = Closed(other) || m_memory[static_cast<std::size_t>(other)];
    switch (m_settings.Mode) {
    case KeyerMode::StraightKey:
        return false;
    case KeyerMode::IambicA:
    case KeyerMode::IambicB:
        // Asking for the other element first is what makes a squeeze alternate; the same element
        // repeats only when the other is neither held nor remembered.
        if (otherWanted)
            next = other;
        else if (Closed(m_element))
            next = m_element;
        else
            return false;
        return true;
    case KeyerMode::Ultimatic:
        // A remembered tap goes before the held paddles. With the dash held and the dot closed
        // after it, dots repeat; once the dot is let go, the last branch returns to dashes.
        if (m_memory[static_cast<std::size_t>(other)])
            next = other;
        else if (Closed(Element::Dot) && Closed(Element::Dash))
            next = m_lastClosed;
        else if (Closed(m_element))
            next = m_element;
        else if (Closed(other))
            next = other;
        else
            return false;
        return true;
    }
    return false;
}

void Keyer::StartElement(Element element, Instant at)
{
    const Seconds dot = DotAt(m_settings.WordsPerMinute);
    // The limits keep the mark's end inside its period: at 75 a dot sounds for 1.5 of its 2 dots,
    // at 25 for 0.5.
    const int weight = std::clamp(m_settings.WeightPercent, 25, 75);
    // The weight moves the mark's end within the element's period: dot period 2 dots, dash period 4.
    const Seconds extra = dot * (2.0 * weight / 100.0 - 1.0);
    // At 20 words per minute a dot is 60 ms; weight 60 adds 12 ms, giving marks of 72 and 192 ms
    // in periods of 120 and 240 ms, with 48 ms of space after both.
    const Seconds mark = (element == Element::Dot ? dot : 3.0 * dot) + extra;
    m_element = element;
    m_phase = Phase::Mark;
    m_markEnd = at + mark;
    m_elementEnd = at + (element == Element::Dot ? 2.0 : 4.0) * dot;
    // Starting the element uses up its memory; left set, it would ask for the same element again
    // after the next opposite one.
    m_memory[static_cast<std::size_t>(element)] = false;
    // Mode B remembers the other paddle whenever it is closed during the element, one held from before
    // included: that is the extra element after a squeeze is let go.
    const Element other = element == Element::Dot ? Element::Dash : Element::Dot;
    // This holds even when the dot or dash memory is switched off in the settings.
    if (m_settings.Mode == KeyerMode::IambicB && Closed(other))
        m_memory[static_cast<std::size_t>(other)] = true;
    Edge(true, at);
}

void Keyer::AdvanceTo(Instant now)
{
    // A late call may pass several ends. With a dot held from 0 at 20 words per minute and even
    // weight, a call for 0.29 s yields edges at 0.06, 0.12, 0.18 and 0.24 s.
    while (m_phase != Phase::Idle) {
        if (m_phase == Phase::Mark) {
            if (now < m_markEnd)
                return;
            Edge(false, m_markEnd);
            m_phase = Phase::Space;
            continue;
        }
        if (now < m_elementEnd)
            return;
        Element next = Element::Dot;
        const Instant end = m_elementEnd;
        if (!ChooseNext(next)) {
            m_phase = Phase::Idle;
            m_memory = {};
            return;
        }
        // The next element starts at the period's end, not at now, so lateness never adds up.
        StartElement(next, end);
    }
}

Instant Keyer::NextDeadline() const
{
    switch (m_phase) {
    case Phase::Idle:
        return kNever;
    case Phase::Mark:
        return m_markEnd;
    case Phase::Space:
        return m_elementEnd;
    }
    return kNever;
}

std::vector<KeyEdge> Keyer::TakeEdges()
{
    return std::exchange(m_edges, {});
}

void Keyer::Edge(bool down, Instant at)
{
    assert(down != m_keyDown && "edges alternate");
    m_keyDown = down;
    m_edges.push_back({down, at});
}

} // namespace keying
