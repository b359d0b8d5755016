/*
 * Opening ignores the clock and yields only a message.
 */
#include "platform/midi/MidiKeyInput.h"

namespace platform {

MidiOpenResult OpenMidiKeyInput(const Clock&)
{
    return {nullptr, "This build of Vantrel has no MIDI input: it was built without ALSA."};
}

} // namespace platform
