#pragma once

#include "platform/core/Clock.h"
#include "platform/midi/MidiNotes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// An input port of the ALSA sequencer, "Vantrel key", that any client may send notes to; on opening it
/// also connects itself to every port that offers notes, and later to each such port as it appears (the
/// sequencer announces it among the pending events), so that a plugged-in adapter works at once. It
/// never blocks: the window watches Descriptor and reads what is pending.
class MidiKeyInput
{
public:
    virtual ~MidiKeyInput() = default;
    /// A descriptor that becomes readable when events are pending.
    [[nodiscard]] virtual int Descriptor() const = 0;
    /// The notes pending now, each read at clock's present instant; other events are dropped.
    [[nodiscard]] virtual std::vector<MidiNote> ReadNotes() = 0;
    /// How many ports it has connected itself to, on opening and since.
    [[nodiscard]] virtual int ConnectedPorts() const = 0;
};

struct MidiOpenResult
{
    std::unique_ptr<MidiKeyInput> Input;
    std::string Problem; ///< for the user, when Input is empty
};

/// Opens the sequencer's port; a message instead when the sequencer is missing or this build has no MIDI.
[[nodiscard]] MidiOpenResult OpenMidiKeyInput(const Clock& clock);

} // namespace platform
