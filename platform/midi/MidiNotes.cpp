/*
 * Matches a note to a contact by number alone.
 */
#include "platform/midi/MidiNotes.h"

namespace platform {

std::optional<ContactChange> ContactOfNote(const MidiKeyNotes& notes, const MidiNote& note)
{
    // Left is tested first, so it wins if both numbers are equal.
    if (note.Number == notes.Left)
        return ContactChange{KeyContact::Left, note.On, note.AtSeconds};
    if (note.Number == notes.Right)
        return ContactChange{KeyContact::Right, note.On, note.AtSeconds};
    return std::nullopt;
}

} // namespace platform
