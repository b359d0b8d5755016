#pragma once

#include <functional>

namespace platform {

/// The two contacts of a key or paddle as an input reports them: Left is the dot paddle (before any swap)
/// and either contact is a straight key.
enum class KeyContact
{
    Left,
    Right,
};

/// A contact closed or opened at an instant of platform::Clock (the steady clock), read when the input
/// saw it.
struct ContactChange
{
    KeyContact Contact = KeyContact::Left;
    bool Closed = false;
    double AtSeconds = 0;

    friend bool operator==(const ContactChange&, const ContactChange&) = default;
};

/// Where an input delivers its changes. An input that watches its device on a thread of its own says so:
/// the receiver then takes the change over to its own thread.
using ContactSink = std::function<void(const ContactChange&)>;

} // namespace platform
