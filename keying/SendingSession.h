#pragma once

#include "keying/FistAnalysis.h"
#include "keying/KeyDecoder.h"
#include "keying/Keyer.h"
#include "platform/core/KeyContacts.h"
#include "platform/core/LiveKey.h"
#include "platform/core/ToneOutput.h"
#include "practice/CopyScore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace keying {

/// How many of the signs keyed worst a sending's figures list.
inline constexpr std::size_t kWorstListed = 6;

/// What a finished sending came to.
struct SendingResult
{
    std::string Decoded;       ///< the whole decoded text
    practice::CopyScore Score; ///< the decoded text against the shown one
    FistFigures Fist;
};

/// One go of sending practice: contacts in, through the keyer, to the sidetone (the output's live key), the
/// decoder and the record of every edge.
///
///   keying --Finish--> finished (contacts are ignored from then on)
///
/// Every call carries the instant it is for, so that it runs as well on a virtual clock as live.
class SendingSession
{
public:
    /// shownLines: the text the learner is to key; its signs win their patterns in the decoder.
    SendingSession(platform::ToneOutput& tone, const KeyerSettings& keyer, std::uint16_t sidetoneHz,
                   std::vector<std::string> shownLines);

    /// A contact of the input closed or opened.
    void Contact(platform::KeyContact contact, bool closed, Instant at);
    /// Runs the keyer and the decoder up to now.
    void AdvanceTo(Instant now);
    /// When AdvanceTo has work next; kNever when it waits for a contact.
    [[nodiscard]] Instant NextDeadline() const;
    /// The decoded text since the last call (letters as they end, a space per word gap).
    [[nodiscard]] std::string TakeText();

    /// Ends the sending at now: the tone stops, the character under way ends, and the decoded text is
    /// scored and the fist measured.
    [[nodiscard]] SendingResult Finish(Instant now);
    [[nodiscard]] bool Finished() const { return m_finished; }
    /// Every key edge keyed so far.
    [[nodiscard]] const std::vector<KeyEdge>& Edges() const { return m_edges; }
    [[nodiscard]] std::uint16_t SidetoneHz() const { return m_sidetoneHz; }

private:
    void TakeEdges();

    platform::LiveKey m_key;
    Keyer m_keyer;
    KeyDecoder m_decoder;
    std::uint16_t m_sidetoneHz;
    std::vector<std::string> m_shown;
    std::vector<KeyEdge> m_edges;
    std::string m_decoded;
    std::string m_pending;
    bool m_finished = false;
};

} // namespace keying
