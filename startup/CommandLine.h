#pragma once

#include "documents/TextLines.h"
#include "engine/CodeAttributes.h"
#include "platform/core/MessageBoxes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

/// The code window as the command line fills it: lines of UTF-8 text.
class CodeWindowLines
{
public:
    virtual ~CodeWindowLines() = default;
    /// The number of lines the window holds (0 when it is empty).
    [[nodiscard]] virtual int LineCount() const = 0;
    /// Appends the lines as new last lines, in one change of the text.
    virtual void AppendLines(const std::vector<std::string>& lines) = 0;
};

/// What the command line may change, and where it reports.
struct CommandLineTargets
{
    engine::CodeAttributes& attributes; ///< the applied record
    bool& noPause;                      ///< the character selection's NoPause option
    platform::MessageBoxes& boxes;
    CodeWindowLines& codeWindow;
    std::function<void()> closeMainWindow; ///< ends the program once the message loop starts
    /// Prints the usage message (heading and text, as the box shows them) for the terminal: to standard
    /// output when help was asked for (help true), to standard error after an invalid parameter.
    std::function<void(bool help, const std::string& message)> printUsage = {};
};

/// The exit status of a program that an invalid command-line parameter ended, as for a usage error.
inline constexpr int kInvalidParameterExitStatus = 2;

enum class SpeedCheck
{
    Accepted,
    Rejected
};

/// The command line of the program, parsed once at start-up:
///   vntlw filename | vntlw /H | vntlw filespec /S:nn /T:nnnn /N
/// Options stand behind the file name (or behind /H), each at most once, in any order and either case.
class CommandLine
{
public:
    static constexpr std::size_t kMaxParameters = 4;
    static constexpr std::size_t kExaminedLength = 80;
    /// A named file fills the code window with the lines that are sent.
    static constexpr int kMaxFileLines = documents::TextLines::kLines;
    static constexpr std::size_t kMaxLineLength = documents::TextLines::kLineLength;

    explicit CommandLine(CommandLineTargets targets) : m_targets(std::move(targets)) {}

    /// Examines the parameters (as the shell split them, without the program's name) from the last to the
    /// first and stops at the first invalid one, so the options to its right have taken effect and the file
    /// is not loaded. May set the code speed, tone and durations, NoPause, HelpRequested and
    /// TranslateAtStart, load the named file into the code window, or end the program.
    void ParseCommandLine(const std::vector<std::string>& parameters);

    /// Prints the usage text for the terminal and shows it: information when help was asked for; otherwise
    /// an error, after which the main window is closed so that the program ends without loading, sending
    /// or saving anything, with kInvalidParameterExitStatus.
    void ShowCommandLineUsage();

    /// Rejects, after an error box naming the current character speed, a code speed above it.
    [[nodiscard]] SpeedCheck CheckCharacterSpeed(std::int16_t codeSpeed);

    /// Appends the file's first 300 lines (each cut to 100 characters) to the code window. The file does
    /// not become the current document.
    void LoadCommandLineFile(const std::string& path);

    /// "/H" was given (or -h, --help alone).
    [[nodiscard]] bool HelpRequested() const { return m_helpRequested; }
    /// A file was named and its load attempted, successful or not: sending starts after start-up.
    [[nodiscard]] bool TranslateAtStart() const { return m_translateAtStart; }
    /// An invalid parameter closed the main window: the program ends once start-up is done.
    [[nodiscard]] bool MainWindowClosed() const { return m_mainWindowClosed; }
    /// The program's exit status as the command line decides it: kInvalidParameterExitStatus after an
    /// invalid parameter, else 0.
    [[nodiscard]] int ExitStatus() const { return m_mainWindowClosed ? kInvalidParameterExitStatus : 0; }

private:
    enum class Step
    {
        Continue,
        Stop
    };
    Step ExamineOption(std::string_view p);

    CommandLineTargets m_targets;
    bool m_helpRequested = false;
    bool m_translateAtStart = false;
    bool m_mainWindowClosed = false;
    bool m_seenNoPause = false;
    bool m_seenSpeed = false;
    bool m_seenTone = false;
};

/// The value of an option such as "/S:20" read from its fourth character: an optional sign and decimal
/// digits and nothing else; any other text reads as 0. Values too large for 32 bits saturate.
[[nodiscard]] std::int32_t ReadOptionNumber(std::string_view text);

/// True when a first parameter beginning with "/" is written like an option rather than an absolute path:
/// "/" and one letter, alone or followed by ":" and anything ("/H", "/N", "/S:20", "/X:1").
[[nodiscard]] bool HasOptionForm(std::string_view parameter);

/// The usage text shown by ShowCommandLineUsage, after its heading.
inline constexpr std::string_view kUsageText =
    "     VNTLW filename\n\r     VNTLW /H\n\r     VNTLW filespec /S:nn /T:nnnn /N\n\r\r"
    "/H-This help, /S:nn-Code speed (3-50 wpm), \r\n/T:nnn-Tone (100-1000 Hz), /N-No pause for \r\n"
    "unrecognized characters or extra spaces.";
inline constexpr std::string_view kHelpHeading = "COMMAND-LINE PARAMETERS\n\r\r";
inline constexpr std::string_view kInvalidHeading = "INVALID COMMAND-LINE PARAMETER\n\r\r";
/// The help topic of the usage box.
inline constexpr int kCommandLineHelpContext = 6;

} // namespace startup
