#pragma once

#include "platform/core/KeyContacts.h"

#include <optional>

namespace platform {

/// The note numbers (0..127) that close each contact; a straight key uses Left.
struct MidiKeyNotes
{
    int Left = 60;  ///< middle C
    int Right = 62; ///< the D above it
};

/// A note switched on or off (a note-on of velocity 0 is an off, as MIDI has it).
struct MidiNote
{
    int Number = 0;
    bool On = false;
    double AtSeconds = 0;
};

/// The contact change a note makes; none for a note that closes no contact.
[[nodiscard]] std::optional<ContactChange> ContactOfNote(const MidiKeyNotes& notes, const MidiNote& note);

} // namespace platform
