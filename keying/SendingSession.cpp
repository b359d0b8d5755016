/*
 * Runs one sending: contacts go through the keyer, and its edges go on to the live key, the
 * decoder and m_edges. Decoded text waits in m_pending and joins m_decoded when TakeText hands it
 * out. Finish drains the same path before it scores, so text that the caller never took still
 * counts.
 */
#include "keying/SendingSession.h"

#include "keying/SendingScore.h"

#include <algorithm>
#include <utility>

namespace keying {

SendingSession::SendingSession(platform::ToneOutput& tone, const KeyerSettings& keyer,
                               std::uint16_t sidetoneHz, std::vector<std::string> shownLines)
    : m_key(tone, sidetoneHz), m_keyer(keyer), m_decoder(keyer.WordsPerMinute), m_sidetoneHz(sidetoneHz),
      m_shown(std::move(shownLines))
{
    for (const std::string& line : m_shown)
        m_decoder.PreferText(line);
}

void SendingSession::Contact(platform::KeyContact contact, bool closed, Instant at)
{
    if (m_finished)
        return;
    AdvanceTo(at);
    const Paddle paddle = contact == platform::KeyContact::Left ? Paddle::Left : Paddle::Right;
    closed ? m_keyer.Press(paddle, at) : m_keyer.Release(paddle, at);
    TakeEdges();
}

void SendingSession::AdvanceTo(Instant now)
{
    if (m_finished)
        return;
    m_keyer.AdvanceTo(now);
    // Edges go to the decoder before it is polled for now; otherwise it could take a silence that
    // a key-down had already ended for a character or word gap.
    TakeEdges();
    m_decoder.Poll(now);
    m_pending += m_decoder.TakeText();
}

void SendingSession::TakeEdges()
{
    for (const KeyEdge& e : m_keyer.TakeEdges()) {
        m_decoder.Poll(e.At);
        if (e.Down) {
            m_key.Press(platform::ClockInstant(SecondsOf(e.At)));
            m_decoder.KeyDown(e.At);
        } else {
            m_key.Release(platform::ClockInstant(SecondsOf(e.At)));
            m_decoder.KeyUp(e.At);
        }
        m_edges.push_back(e);
    }
    m_pending += m_decoder.TakeText();
}

Instant SendingSession::NextDeadline() const
{
    return m_finished ? kNever : std::min(m_keyer.NextDeadline(), m_decoder.NextDeadline());
}

std::string SendingSession::TakeText()
{
    std::string text = std::exchange(m_pending, {});
    m_decoded += text;
    return text;
}

SendingResult SendingSession::Finish(Instant now)
{
    AdvanceTo(now);
    // A mark still sounding is cut at now. Without this key-up the decoder's Finish would return
    // early and the last character would be lost.
    if (!m_edges.empty() && m_edges.back().Down) {
        m_key.Release(platform::ClockInstant(SecondsOf(now)));
        m_decoder.KeyUp(now);
        m_edges.push_back({false, now});
    }
    // Set only after AdvanceTo, which does nothing once the session is finished.
    m_finished = true;
    m_decoder.Finish();
    m_pending += m_decoder.TakeText();
    (void)TakeText();
    SendingResult result;
    result.Decoded = m_decoded;
    result.Score = ScoreSending(m_shown, m_decoded);
    result.Fist = AnalyseFist(m_decoder.Characters(), kWorstListed);
    return result;
}

} // namespace keying
