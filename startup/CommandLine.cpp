/*
 * Applies the start-up parameters to the records and windows that the targets refer to. Options
 * are examined from the last to the second, each taking effect as soon as it is accepted, and the
 * first parameter is looked at once the others have passed. An invalid parameter goes through the
 * usage message, which also closes the main window, whereas a code speed above the character speed
 * ends parsing with its own box and leaves the window open. The seen and help flags are not reset,
 * so one object serves one parse.
 */
#include "startup/CommandLine.h"

#include "documents/DocumentCommands.h"
#include "documents/TextFile.h"
#include "engine/TimingModel.h"

#include <algorithm>
#include <limits>

namespace startup {
namespace {

constexpr std::int32_t kMinCodeSpeed = 3;
constexpr std::int32_t kMaxCodeSpeed = 50;
constexpr std::int32_t kMinTone = 100;
constexpr std::int32_t kMaxTone = 1000;

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The option's letter written in either case, e.g. "/S:" and "/s:".
bool HasPrefix(std::string_view p, char upperLetter, bool withColon)
{
    const std::size_t length = withColon ? 3 : 2;
    // The length is tested first, so the characters read below exist.
    if (p.size() < length || p[0] != '/')
        return false;
    if (p[1] != upperLetter && p[1] != static_cast<char>(upperLetter - 'A' + 'a'))
        return false;
    return !withColon || p[2] == ':';
}

// Speeds the durations can be derived from: the command line must not turn an out-of-range speed (a code
// speed computed from hand-set durations and saved in the options file) into nonsense durations.
bool SpeedsDerivable(const engine::CodeAttributes& a)
{
    return a.CodeSpeed >= kMinCodeSpeed && a.CodeSpeed <= kMaxCodeSpeed && a.CharSpeed >= 10 &&
           a.CharSpeed <= 50 && a.CharSpeed >= a.CodeSpeed;
}

} // namespace

// Malformed text gives 0, which lies outside both the speed and the tone range, so callers need no
// separate error result.
std::int32_t ReadOptionNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return 0;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        // Clamping after each digit keeps the 64-bit product from overflowing however long the
        // text is: "99999999999" stays at 2147483647, and its negation still fits 32 bits.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool HasOptionForm(std::string_view parameter)
{
    // "/home/x.txt" fails because its third character is neither missing nor a colon, so it is
    // taken as a path.
    if (parameter.size() < 2 || parameter[0] != '/' || !IsAsciiLetter(parameter[1]))
        return false;
    return parameter.size() == 2 || parameter[2] == ':';
}

void CommandLine::ParseCommandLine(const std::vector<std::string>& parameters)
{
    const std::size_t n = parameters.size();
    if (n == 0)
        return;
    if (n > kMaxParameters) {
        ShowCommandLineUsage();
        return;
    }
    auto examined = [](const std::string& parameter) {
        return std::string_view(parameter).substr(0, kExaminedLength);
    };
    // i is one more than the index, so the unsigned counter ends at 2 without wrapping. For "file
    // /X /T:600" the tone is set before "/X" stops the parse.
    for (std::size_t i = n; i >= 2; --i) {
        if (ExamineOption(examined(parameters[i - 1])) == Step::Stop)
            return;
    }

    const std::string_view p = examined(parameters[0]);
    const bool unixHelp = n == 1 && (p == "-h" || p == "--help");
    if (!unixHelp && !HasOptionForm(p)) {
        // The whole parameter is passed here, not the 80-character view, so a longer path is not
        // cut.
        LoadCommandLineFile(parameters[0]);
        m_translateAtStart = true;
        return;
    }
    if (unixHelp || p == "/H" || p == "/h") {
        // Set before the call, which takes its heading, its box kind and the choice to keep the
        // window open from this flag.
        m_helpRequested = true;
        ShowCommandLineUsage();
        return;
    }
    // Reached when the first parameter has an option's form but is not help, such as "/S:20"
    // without a file name.
    ShowCommandLineUsage();
}

CommandLine::Step CommandLine::ExamineOption(std::string_view p)
{
    engine::CodeAttributes& attributes = m_targets.attributes;
    // A repeated option fails its seen test, matches no other branch and ends in the usage error
    // at the bottom.
    if ((p == "/N" || p == "/n") && !m_seenNoPause) {
        m_seenNoPause = true;
        m_targets.noPause = true;
        return Step::Continue;
    }
    if (HasPrefix(p, 'S', true) && !m_seenSpeed) {
        m_seenSpeed = true;
        const std::int32_t v = ReadOptionNumber(p.substr(3));
        // The range is tested before narrowing to 16 bits; otherwise 65556 would turn into 20 and
        // pass.
        if (v < kMinCodeSpeed || v > kMaxCodeSpeed) {
            ShowCommandLineUsage();
            return Step::Stop;
        }
        // Compared while the record still holds the old code speed, so a rejected value changes
        // nothing.
        if (CheckCharacterSpeed(static_cast<std::int16_t>(v)) == SpeedCheck::Rejected)
            return Step::Stop;
        attributes.CodeSpeed = static_cast<std::int16_t>(v);
        engine::Update_Code_Attributes(attributes, attributes.CodeSpeed, attributes.CharSpeed);
        return Step::Continue;
    }
    if (HasPrefix(p, 'T', true) && !m_seenTone) {
        m_seenTone = true;
        const std::int32_t v = ReadOptionNumber(p.substr(3));
        if (v < kMinTone || v > kMaxTone) {
            ShowCommandLineUsage();
            return Step::Stop;
        }
        attributes.FreqOfTone = static_cast<std::int16_t>(v);
        // The tone is kept even when this test fails; just the update from the speeds is left out.
        // In "file /S:20 /T:600" the tone comes first and still sees the earlier code speed.
        if (SpeedsDerivable(attributes))
            engine::Update_Code_Attributes(attributes, attributes.CodeSpeed, attributes.CharSpeed);
        return Step::Continue;
    }
    ShowCommandLineUsage();
    return Step::Stop;
}

void CommandLine::ShowCommandLineUsage()
{
    const std::string_view heading = m_helpRequested ? kHelpHeading : kInvalidHeading;
    std::string text(heading);
    text += kUsageText;
    // Printed first, so that a script or a terminal has it while the box waits for its OK.
    if (m_targets.printUsage)
        m_targets.printUsage(m_helpRequested, text);
    m_targets.boxes.Show(m_helpRequested ? platform::MessageKind::Information : platform::MessageKind::Error,
                         platform::MessageButtons::OkHelp, kCommandLineHelpContext, text);
    if (m_helpRequested)
        return;
    // Set apart from the callback, so the exit status is 2 even when no callback was supplied.
    m_mainWindowClosed = true;
    if (m_targets.closeMainWindow)
        m_targets.closeMainWindow();
}

SpeedCheck CommandLine::CheckCharacterSpeed(std::int16_t codeSpeed)
{
    const std::int16_t charSpeed = m_targets.attributes.CharSpeed;
    // Equal speeds pass: 20 against 20 is accepted, 21 against 20 is not.
    if (charSpeed >= codeSpeed)
        return SpeedCheck::Accepted;
    m_targets.boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                         "VNTL's character speed of " + std::to_string(charSpeed) + " wpm must be " + "\r\n" +
                             "greater than or equal to the Code Speed.");
    return SpeedCheck::Rejected;
}

void CommandLine::LoadCommandLineFile(const std::string& path)
{
    // A window with 290 lines leaves room for 10. With 320 the difference is negative, and max
    // keeps the cast below from making it a huge count.
    const int room = std::max(0, kMaxFileLines - m_targets.codeWindow.LineCount());
    const documents::ReadResult read =
        documents::ReadTextFile(path, static_cast<std::size_t>(room), kMaxLineLength);
    if (!read.opened) {
        // The reader's message: the path and, on a line of its own, why it could not be opened.
        m_targets.boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, read.error);
        return;
    }
    m_targets.codeWindow.AppendLines(read.unicodeLines);
    // A read error after a good open keeps the lines read so far; start-up goes on.
    if (!read.error.empty()) {
        m_targets.boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, read.error);
        return;
    }
    // Asked after the error check, so a read that failed partway shows one box, not two.
    if (const std::string tooLarge = documents::TooLargeMessage(read); !tooLarge.empty())
        m_targets.boxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0, tooLarge);
}

} // namespace startup
