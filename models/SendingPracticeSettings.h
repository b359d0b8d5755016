#pragma once

#include "keying/Keyer.h"
#include "platform/midi/MidiNotes.h"
#include "platform/serial/ModemLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

/// A key of the keyboard: Qt's key code and the key's own code from the window system, which tells Left
/// Ctrl (0xffe3) from Right Ctrl (0xffe4).
struct KeyboardKey
{
    int QtKey = 0;
    unsigned NativeKey = 0; ///< 0 when the platform gives none: Qt's key alone then counts
    friend bool operator==(const KeyboardKey&, const KeyboardKey&) = default;
};

/// Qt's code of the Control key (Qt::Key_Control), spelt here so that this file needs no Qt.
inline constexpr int kQtControlKey = 0x01000021;

/// What the learner keys with.
enum class KeyInputKind
{
    Keyboard,
    Mouse,
    Midi,
    Serial,
};

/// The Sending Exercise window's settings, kept between runs in a file of their own.
struct SendingPracticeSettings
{
    KeyInputKind Input = KeyInputKind::Keyboard;
    keying::KeyerSettings Keyer;
    KeyboardKey LeftKey{kQtControlKey, 0xffe3};  ///< Left Ctrl
    KeyboardKey RightKey{kQtControlKey, 0xffe4}; ///< Right Ctrl
    platform::MidiKeyNotes MidiNotes;
    std::string SerialPort = "/dev/ttyUSB0";
    platform::SerialKeyLines SerialLines;
    std::uint16_t SidetoneHz = 700;

    friend bool operator==(const SendingPracticeSettings& a, const SendingPracticeSettings& b);
};

/// The settings as the lines of their file, "name=value" each.
[[nodiscard]] std::vector<std::string> FormatSendingSettings(const SendingPracticeSettings& settings);

/// What reading the lines gave: every value read, the defaults for the rest.
struct SendingSettingsRead
{
    SendingPracticeSettings Settings;
    /// The first line that was not understood or out of range, for the user; empty when all were read.
    std::string Problem;
};
[[nodiscard]] SendingSettingsRead ParseSendingSettings(const std::vector<std::string>& lines);

} // namespace forms
