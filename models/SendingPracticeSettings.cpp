/*
 * Turns the sending settings into "name=value" lines and back, and compares two sets of them.
 * Formatting writes numbers, choices and flags as decimal whole numbers and the serial port as
 * plain text. Parsing starts from the defaults, takes the names in any order and stores a number
 * once it has passed its range; the first line that fails ends the reading, and the values stored
 * before it stay. A new setting belongs in the comparison, the formatter and the parser alike.
 */
#include "models/SendingPracticeSettings.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace forms {

namespace {

// Gives the number when the whole text is one from low to high, both included, and nothing
// otherwise.
std::optional<long> Number(std::string_view text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at a foreign character without an error, so the end check is what refuses
    // "12x"; an empty text, a leading "+" or blank, and a number too big for long come back as
    // errors.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

// The keyer, MIDI and serial parts are compared member by member, so a member added to them counts
// as a difference once it is named here.
bool operator==(const SendingPracticeSettings& a, const SendingPracticeSettings& b)
{
    const keying::KeyerSettings& k = a.Keyer;
    const keying::KeyerSettings& l = b.Keyer;
    return a.Input == b.Input && k.Mode == l.Mode && k.WordsPerMinute == l.WordsPerMinute &&
           k.WeightPercent == l.WeightPercent && k.SwapPaddles == l.SwapPaddles &&
           k.DotMemory == l.DotMemory && k.DashMemory == l.DashMemory && a.LeftKey == b.LeftKey &&
           a.RightKey == b.RightKey && a.MidiNotes.Left == b.MidiNotes.Left &&
           a.MidiNotes.Right == b.MidiNotes.Right && a.SerialPort == b.SerialPort &&
           a.SerialLines.Left == b.SerialLines.Left && a.SerialLines.Right == b.SerialLines.Right &&
           a.SidetoneHz == b.SidetoneHz;
}

std::vector<std::string> FormatSendingSettings(const SendingPracticeSettings& s)
{
    auto number = [](const char* name, long value) {
        return std::string(name) + "=" + std::to_string(value);
    };
    // Choices are stored by their position (Midi is "input=2"), so reordering an enumeration
    // changes what saved files mean. A fraction in the speed is dropped: 22.5 is written as 22.
    return {number("input", static_cast<long>(s.Input)),
            number("keyer", static_cast<long>(s.Keyer.Mode)),
            number("wpm", static_cast<long>(s.Keyer.WordsPerMinute)),
            number("weight", s.Keyer.WeightPercent),
            number("swap", s.Keyer.SwapPaddles),
            number("dot-memory", s.Keyer.DotMemory),
            number("dash-memory", s.Keyer.DashMemory),
            number("left-key", s.LeftKey.QtKey),
            number("left-native", static_cast<long>(s.LeftKey.NativeKey)),
            number("right-key", s.RightKey.QtKey),
            number("right-native", static_cast<long>(s.RightKey.NativeKey)),
            number("midi-left", s.MidiNotes.Left),
            number("midi-right", s.MidiNotes.Right),
            "serial-port=" + s.SerialPort,
            number("serial-left", static_cast<long>(s.SerialLines.Left)),
            number("serial-right", static_cast<long>(s.SerialLines.Right)),
            number("sidetone", s.SidetoneHz)};
}

SendingSettingsRead ParseSendingSettings(const std::vector<std::string>& lines)
{
    SendingSettingsRead read;
    SendingPracticeSettings& s = read.Settings;
    // A repeated name overwrites the earlier value.
    for (std::size_t i = 0; i < lines.size() && read.Problem.empty(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        // Without "=" the whole line is the name and the value stays empty, which Number refuses.
        // The first "=" splits, so a port name may contain others.
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? "" : line.substr(equals + 1);
        auto take = [&](long low, long high) -> std::optional<long> { return Number(value, low, high); };
        std::optional<long> n;
        bool known = true;
        // The name is tested before the number is read, and a refused number falls through the
        // remaining names to the final else. So "wpm=60", above the limit of 50, ends up like an
        // unknown name.
        if (name == "input" && (n = take(0, 3)))
            s.Input = static_cast<KeyInputKind>(*n);
        else if (name == "keyer" && (n = take(0, 3)))
            s.Keyer.Mode = static_cast<keying::KeyerMode>(*n);
        else if (name == "wpm" && (n = take(5, 50)))
            s.Keyer.WordsPerMinute = static_cast<double>(*n);
        else if (name == "weight" && (n = take(25, 75)))
            s.Keyer.WeightPercent = static_cast<int>(*n);
        else if (name == "swap" && (n = take(0, 1)))
            s.Keyer.SwapPaddles = *n != 0;
        else if (name == "dot-memory" && (n = take(0, 1)))
            s.Keyer.DotMemory = *n != 0;
        else if (name == "dash-memory" && (n = take(0, 1)))
            s.Keyer.DashMemory = *n != 0;
        else if (name == "left-key" && (n = take(0, 0x7fffffff)))
            s.LeftKey.QtKey = static_cast<int>(*n);
        else if (name == "left-native" && (n = take(0, 0xffffffffL)))
            s.LeftKey.NativeKey = static_cast<unsigned>(*n);
        else if (name == "right-key" && (n = take(0, 0x7fffffff)))
            s.RightKey.QtKey = static_cast<int>(*n);
        else if (name == "right-native" && (n = take(0, 0xffffffffL)))
            s.RightKey.NativeKey = static_cast<unsigned>(*n);
        else if (name == "midi-left" && (n = take(0, 127)))
            s.MidiNotes.Left = static_cast<int>(*n);
        else if (name == "midi-right" && (n = take(0, 127)))
            s.MidiNotes.Right = static_cast<int>(*n);
        else if (name == "serial-port" && equals != std::string_view::npos)
            s.SerialPort = std::string(value);
        else if (name == "serial-left" && (n = take(0, 3)))
            s.SerialLines.Left = static_cast<platform::ModemLine>(*n);
        else if (name == "serial-right" && (n = take(0, 3)))
            s.SerialLines.Right = static_cast<platform::ModemLine>(*n);
        else if (name == "sidetone" && (n = take(100, 1000)))
            s.SidetoneHz = static_cast<std::uint16_t>(*n);
        else
            known = false;
        // Blank lines are skipped but still counted, so the number matches the line's place in the
        // file.
        if (!known)
            read.Problem = "Line " + std::to_string(i + 1) + " (\"" + std::string(line) +
                           "\") is not understood: it and the lines after it are left out.";
    }
    return read;
}

} // namespace forms
