#pragma once

#include "keying/KeyTime.h"
#include "keying/SignTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace keying {

/// One character as it was keyed: what it read as, and the lengths it was keyed with.
struct KeyedCharacter
{
    /// The sign ("A", "<AR>"), or kUnknownSign when no sign has the pattern.
    std::string Text;
    std::string Pattern;              ///< "." a dot, "-" a dash, as the decoder read the marks
    std::vector<Seconds> Marks;       ///< each mark, in order
    std::vector<Seconds> ElementGaps; ///< the silences between its marks (one fewer than the marks)
    /// The silence between the previous character and this one; zero for the first.
    Seconds GapBefore{0};
    bool WordBefore = false; ///< that silence was read as a word gap
    Instant Start;           ///< its first key-down
};

/// What the decoder shows for a pattern that no sign has.
inline constexpr std::string_view kUnknownSign = "*";

/// Reads key-down and key-up instants as text, character by character as each one ends.
///
/// It keeps an estimate of the sender's dot and follows it as the speed drifts: every mark and every
/// silence inside a character moves the estimate a little. A mark shorter than two dots is a dot, longer
/// a dash; a silence shorter than two dots is inside a character, up to five dots ends the character,
/// longer is a word gap. A character ends as soon as its silence has lasted two dots (Poll sees it); the
/// word gap's space is given once the silence has lasted five.
class KeyDecoder
{
public:
    /// The estimate starts at this speed (the exercise's).
    explicit KeyDecoder(double startWordsPerMinute);

    /// The signs of text win their patterns (the text being keyed).
    void PreferText(std::string_view text) { m_signs.Prefer(text); }

    /// The key closes or opens. Instants never go backwards; an edge that repeats the key's state is
    /// ignored.
    void KeyDown(Instant at);
    void KeyUp(Instant at);
    /// Ends a character, or gives a word gap's space, whose silence has lasted long enough by now.
    void Poll(Instant now);
    /// When Poll has something to do next; kNever when nothing waits.
    [[nodiscard]] Instant NextDeadline() const;
    /// Ends the character under way, whatever the silence (the learner has finished).
    void Finish();

    /// The text read since the last call: characters, and a space for each word gap.
    [[nodiscard]] std::string TakeText();
    /// Every character read so far.
    [[nodiscard]] const std::vector<KeyedCharacter>& Characters() const { return m_characters; }
    /// The estimate of the sender's dot.
    [[nodiscard]] Seconds Dot() const { return m_dot; }

private:
    void Learn(Seconds dotSample);
    void EndCharacter();

    SignTable m_signs;
    Seconds m_dot;
    bool m_down = false;
    bool m_started = false; ///< any key-up seen
    Instant m_lastDown;
    Instant m_lastUp;
    bool m_spaceGiven = true; ///< the word gap after the last character has given its space
    KeyedCharacter m_current;
    bool m_inCharacter = false;
    std::vector<KeyedCharacter> m_characters;
    std::string m_text;
};

} // namespace keying
