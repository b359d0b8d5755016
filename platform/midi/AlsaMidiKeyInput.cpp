/*
 * Opens an ALSA sequencer port, subscribes it to the ports that offer events, and turns what
 * arrives into timed notes. OpenMidiKeyInput makes the sequencer handle and the port, then hands
 * both to the input object, which connects to the ports already there and then to the system's
 * announcements. ReadNotes handles both kinds of event, so ports that appear later are connected
 * only while it is being called.
 */
#include "platform/midi/MidiKeyInput.h"

#include <alsa/asoundlib.h>
#include <poll.h>

namespace platform {

namespace {

// ALSA writes its own failures to standard error; the window says them in a sentence instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaMidiKeyInput final : public MidiKeyInput
{
public:
    // Takes ownership of an open sequencer, whose port must already exist; clock is held by
    // reference and must outlive the object.
    AlsaMidiKeyInput(snd_seq_t* sequencer, int port, const Clock& clock)
        : m_sequencer(sequencer), m_port(port), m_clock(clock)
    {
        pollfd descriptor{};
        snd_seq_poll_descriptors(m_sequencer, &descriptor, 1, POLLIN);
        m_descriptor = descriptor.fd;
        m_connected = ConnectToSenders();
        // The system's announcements of ports that come and go, so that an adapter plugged in later is
        // connected as it appears.
        snd_seq_connect_from(m_sequencer, m_port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    }
    ~AlsaMidiKeyInput() override { snd_seq_close(m_sequencer); }
    AlsaMidiKeyInput(const AlsaMidiKeyInput&) = delete;
    AlsaMidiKeyInput& operator=(const AlsaMidiKeyInput&) = delete;

    int Descriptor() const override { return m_descriptor; }
    int ConnectedPorts() const override { return m_connected; }

    std::vector<MidiNote> ReadNotes() override
    {
        std::vector<MidiNote> notes;
        snd_seq_event_t* event = nullptr;
        // The sequencer is opened non-blocking, so with nothing pending this returns a negative
        // code and ends the loop instead of waiting.
        while (snd_seq_event_input(m_sequencer, &event) >= 0 && event) {
            const double now = m_clock.NowSeconds();
            // A note-on for note 60 with velocity 0 becomes {60, false, now}, the same as a
            // note-off.
            if (event->type == SND_SEQ_EVENT_NOTEON)
                notes.push_back({event->data.note.note, event->data.note.velocity > 0, now});
            else if (event->type == SND_SEQ_EVENT_NOTEOFF)
                notes.push_back({event->data.note.note, false, now});
            else if (event->type == SND_SEQ_EVENT_PORT_START)
                ConnectToSender(event->data.addr.client, event->data.addr.port);
            // The 0 asks only about events already fetched into the library's buffer. Those must
            // be drained here, since the descriptor does not signal them; events still in the
            // kernel keep it readable for the next call.
            if (snd_seq_event_input_pending(m_sequencer, 0) <= 0)
                break;
        }
        return notes;
    }

private:
    // Every other client's port that offers its events for subscription: keyboards, adapters.
    int ConnectToSenders()
    {
        const int self = snd_seq_client_id(m_sequencer);
        int connected = 0;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // The query returns the next id above the one set, so -1 starts before client 0; the port
        // search below restarts likewise for each client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(m_sequencer, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
                continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(m_sequencer, port) >= 0) {
                if (Offers(port) && snd_seq_connect_from(m_sequencer, m_port, id, snd_seq_port_info_get_port(port)) == 0)
                    ++connected;
            }
        }
        return connected;
    }

    /// A port that has just appeared, when it offers its events and is not this program's own.
    void ConnectToSender(int client, int portNumber)
    {
        if (client == snd_seq_client_id(m_sequencer) || client == SND_SEQ_CLIENT_SYSTEM)
            return;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_port_info_alloca(&port);
        // The port may be gone again by the time its announcement is read; the lookup then fails
        // and nothing is connected.
        if (snd_seq_get_any_port_info(m_sequencer, client, portNumber, port) < 0 || !Offers(port))
            return;
        if (snd_seq_connect_from(m_sequencer, m_port, client, portNumber) == 0)
            ++m_connected;
    }

    [[nodiscard]] static bool Offers(const snd_seq_port_info_t* port)
    {
        const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
        // Both bits must be set: a port that is readable but closed to subscription is refused.
        return (snd_seq_port_info_get_capability(port) & wanted) == wanted;
    }

    snd_seq_t* m_sequencer;
    int m_port;
    const Clock& m_clock;
    int m_descriptor = -1;
    int m_connected = 0;
};

} // namespace

MidiOpenResult OpenMidiKeyInput(const Clock& clock)
{
    // Set before the open, so that a failed open is already quiet.
    snd_lib_error_set_handler(&QuietAlsa);
    snd_seq_t* sequencer = nullptr;
    if (const int error = snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
        error < 0)
        return {nullptr, std::string("The MIDI sequencer cannot be opened: ") + snd_strerror(error) +
                             ". Is the ALSA sequencer (snd-seq) loaded?"};
    snd_seq_set_client_name(sequencer, "Vantrel");
    const int port = snd_seq_create_simple_port(
        sequencer, "Vantrel key", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        // No input object owns the handle yet, so it is closed here.
        snd_seq_close(sequencer);
        return {nullptr, std::string("The MIDI input port cannot be made: ") + snd_strerror(port) + "."};
    }
    return {std::make_unique<AlsaMidiKeyInput>(sequencer, port, clock), {}};
}

} // namespace platform
