// The command-line converter as a user runs it: its exit statuses, its messages, its output.

#include "documents/TempDirectory.h"
#include "engine/TimingModel.h"
#include "options/OptionsFile.h"
#include "platform/core/WavFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "rendering/GeneratedText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using documents_test::ReadBytes;
using TempFolder = documents_test::TempDirectory;

// Runs the vntlw-render program as a separate process and checks its exit status, its two text
// streams and the audio files it leaves. A test writes its inputs into a temporary folder, passes
// a command line to RunTool, and reads the resulting WAV files back through SamplesOf, often to
// compare two runs that must sound alike. The signal test starts the program directly instead,
// because it has to act while the program is still running; PartialFiles and EndOf serve that. The
// options tests share a fixture that writes one options file and keeps its lines, so that a test
// can alter single lines and write a variant.
struct ToolRun
{
    // Stays -1 when there is no exit status to report; a real one lies between 0 and 255, so the
    // two cannot be confused.
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs a shell command line with vntlw-render as $R, in folder, standard input from /dev/null unless the
/// line redirects it.
ToolRun RunTool(const TempFolder& folder, const std::string& line)
{
    // Two shells read this text: the one std::system starts, and the inner sh that gets it in
    // double quotes. Only the inner one knows R, so callers write \\$R in C++ to keep the outer
    // shell from expanding it to nothing. A double quote inside line would end the quoted script
    // early. The braces make the redirections cover the whole line, pipelines included.
    const std::string script = "cd '" + folder.Path().string() + "' && R='" +
                               VNTL_BINARY_DIR "/vntlw-render'; { " + line + "; } </dev/null >'" +
                               folder.File("out.txt") + "' 2>'" + folder.File("err.txt") + "'";
    const int raw = std::system(("sh -c \"" + script + "\"").c_str());
    ToolRun run;
    // For a pipeline this is the status of its last command, as the shell reports it.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(folder.File("out.txt"));
    run.err = ReadBytes(folder.File("err.txt"));
    // Both texts are in run by now, so the folder keeps only the inputs and what the command line
    // itself wrote.
    std::filesystem::remove(folder.File("out.txt"));
    std::filesystem::remove(folder.File("err.txt"));
    return run;
}

TEST(VntlwRender, BadUsageAndFailuresExitWithTheirStatusAndSayWhyOnStandardError)
{
    TempFolder folder;
    folder.Write("text.txt", "PARIS\n");
    struct Case
    {
        const char* arguments;
        int status;
        const char* message;
    };
    // Status 2 stands for a command line that is refused, 1 for a file that cannot be opened or
    // written. The texts are fragments to be found in the message, not whole messages.
    constexpr Case kCases[] = {
        {"--bogus text.txt -o a.wav", 2, "unknown option '--bogus'"},
        {"--wpm 60 text.txt -o a.wav", 2, "--wpm must be between 3 and 50"},
        {"--wpm 20 --cwpm 15 text.txt -o a.wav", 2, "--cwpm must not be below --wpm"},
        {"--tone 20k text.txt -o a.wav", 2, "needs a whole number, not '20k'"},
        {"--tone 50 text.txt -o a.wav", 2, "--tone must be between 100 and 1000"},
        {"text.txt -o", 2, "option '-o' needs a value"},
        {"text.txt -o a.txt", 2, "must end in .wav, .flac, .ogg or .mp3"},
        {"text.txt other.txt -o a.wav", 2, "only one input file"},
        {"missing.txt -o a.wav", 1, "cannot open 'missing.txt': No such file or directory"},
        {"text.txt -o nowhere/a.wav", 1, "cannot write 'nowhere/a.wav': No such file or directory"},
        {"--calls 5 text.txt -o a.wav", 2, "read from 'text.txt' or made with --words"},
        {"--words --qso 2 -o a.wav", 2, "only one of --words, --calls and --qso"},
        {"--qso 0 -o a.wav", 2, "--qso must be between 1 and 100000"},
        {"--koch 0 --words -o a.wav", 2, "--koch must be a lesson from 1 to 39"},
        {"--qso 3 --koch 10 -o a.wav", 2, "QSOs use every character"},
        {"--seed 7 text.txt -o a.wav", 2, "--seed needs --words, --calls, --qso or --koch"},
        {"--seed -1 --words -o a.wav", 2, "'--seed' needs a whole number"},
        {"--contest --calls 3 -o a.wav", 2, "--contest needs --qso"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(folder, std::string("\\$R ") + c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        // Only a mistake in the command line earns the hint at --help; a missing file or folder
        // does not.
        if (c.status == 2) {
            EXPECT_NE(run.err.find("Try 'vntlw-render --help'"), std::string::npos);
        }
        // The cases share one folder, so an output left by one of them would make the later ones
        // fail here too.
        EXPECT_FALSE(std::filesystem::exists(folder.File("a.wav")));
    }
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ToolRun run = RunTool(folder, std::string("\\$R ") + option);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("vntlw-render"), std::string::npos);
        EXPECT_TRUE(run.err.empty());
    }
}

TEST(VntlwRender, StandardInputToAPipeGivesTheSamplesOfTheFile)
{
    TempFolder folder;
    // No 300-line limit, and lines of any length.
    std::string text;
    // E is a single dot and T a single dash, which keeps the expected length easy to work out: one
    // line of 320 dots, then 301 lines of one dash, 302 lines in all. The first line ends in CR LF
    // and the others in LF.
    for (int i = 0; i < 320; ++i)
        text += "E";
    text += "\r\n";
    for (int i = 0; i < 301; ++i)
        text += "T\n";
    folder.Write("long.txt", text);

    const ToolRun toFile = RunTool(folder, "\\$R --wpm 50 --cwpm 50 -o file.wav long.txt");
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(toFile.err.empty()) << "no progress line when standard error is no terminal";
    // With "-" as input and no -o, the audio goes to standard output. The options are spelled with
    // "=" here and with a space above, so both forms must mean the same.
    const ToolRun toPipe = RunTool(folder, "cat long.txt | \\$R --wpm=50 --cwpm=50 - | cat > pipe.wav");
    ASSERT_EQ(toPipe.status, 0) << toPipe.err;

    const std::string pipe = ReadBytes(folder.File("pipe.wav"));
    const platform::WavReadResult read = platform::ReadWav(folder.File("file.wav"));
    ASSERT_TRUE(read.audio) << read.error;
    // 320 dots and 301 dashes with their gaps at 50 wpm: 20 ms a dot, 60 a dash and a character gap,
    // 140 a word gap; the lead-in of 50 ms.
    const double seconds = 0.05 + (320 * (40 + 60) + 140 + 301 * (80 + 60 + 140)) / 1000.0;
    // Each mark is counted with the 20 ms of silence after it, hence 40 for a dot and 80 for a
    // dash. That makes 32000 + 140 + 84280 ms and the lead-in, 116.47 s, or 5590560 samples.
    // Rounding matters because the product may fall just below the whole number, and a plain cast
    // would then lose a sample.
    EXPECT_EQ(read.audio->samples.size(), static_cast<std::size_t>(std::lround(seconds * 48000)));
    // The stream's header says its length is unknown; the samples are the same.
    ASSERT_GT(pipe.size(), 44u);
    // Bytes 4 to 7 are the RIFF size field. A pipe cannot be rewound to fill it in once the length
    // is known, so it holds all ones.
    EXPECT_EQ(pipe.substr(4, 4), std::string(4, '\xff'));
    // What follows the 44 bytes of header is taken as 16-bit samples, two bytes each, in the byte
    // order of the machine.
    std::vector<std::int16_t> streamed((pipe.size() - 44) / 2);
    std::memcpy(streamed.data(), pipe.data() + 44, streamed.size() * 2);
    EXPECT_TRUE(streamed == read.audio->samples) << "the stream's samples differ from the file's";
}

/// The samples of a WAV file that a run wrote.
std::vector<std::int16_t> SamplesOf(const TempFolder& folder, const std::string& name)
{
    const platform::WavReadResult read = platform::ReadWav(folder.File(name));
    EXPECT_TRUE(read.audio) << name << ": " << read.error;
    // An unreadable file gives an empty vector, and two of those compare equal; the expectation
    // above has already failed the test by then.
    return read.audio ? read.audio->samples : std::vector<std::int16_t>{};
}

TEST(VntlwRender, AMadeTextSoundsAsItsLinesWouldAndTheSameSeedMakesTheSameFile)
{
    TempFolder folder;
    struct Case
    {
        const char* options;
        rendering::GeneratedText text;
    };
    // Each entry pairs options with the request that should make the same text. "--calls 12 --koch
    // 20" becomes Callsigns with 12 and 20, while "--words" without a number leaves the third
    // value empty. The style stays Ragchew unless --contest is given.
    const Case kCases[] = {
        {"--qso 2", {sources::SourceKind::Qsos, sources::QsoStyle::Ragchew, 2, std::nullopt, std::nullopt}},
        {"--qso 2 --contest",
         {sources::SourceKind::Qsos, sources::QsoStyle::Contest, 2, std::nullopt, std::nullopt}},
        {"--calls 12 --koch 20",
         {sources::SourceKind::Callsigns, sources::QsoStyle::Ragchew, 12, 20, std::nullopt}},
        {"--words --koch 12",
         {sources::SourceKind::Words, sources::QsoStyle::Ragchew, std::nullopt, 12, std::nullopt}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.options);
        const std::string options = std::string(c.options) + " --wpm 50 --cwpm 50";
        ASSERT_EQ(RunTool(folder, "\\$R " + options + " --seed 31 -o a.wav").status, 0);
        ASSERT_EQ(RunTool(folder, "\\$R " + options + " --seed=31 -o b.wav").status, 0);
        ASSERT_EQ(RunTool(folder, "\\$R " + options + " --seed 32 -o c.wav").status, 0);
        EXPECT_EQ(ReadBytes(folder.File("a.wav")), ReadBytes(folder.File("b.wav")));
        // Samples are compared here, not bytes, so a difference in the header alone cannot pass
        // for a different text.
        EXPECT_NE(SamplesOf(folder, "a.wav"), SamplesOf(folder, "c.wav"));

        // The lines the library makes for that seed, read from a file, sound the same.
        std::string lines;
        // The seed has to be the 31 of a.wav, and the default selection stands for a run without
        // an options file. Since lines is a data member, the temporary result lives until the loop
        // ends.
        for (const std::string& line :
             rendering::MakeGeneratedText(c.text, generation::CharacterSelection{}, 31).lines)
            lines += line + "\n";
        folder.Write("made.txt", lines);
        ASSERT_EQ(RunTool(folder, "\\$R --wpm 50 --cwpm 50 -o file.wav made.txt").status, 0);
        EXPECT_EQ(SamplesOf(folder, "a.wav"), SamplesOf(folder, "file.wav"));
    }
}

TEST(VntlwRender, WithNoPauseACharacterThatNoTableSoundsCostsNoTime)
{
    TempFolder folder;
    folder.Write("plain.txt", "PARIS CQ\n");
    // The length is passed because the text contains a NUL, where a plain C string would end. The
    // literal is split after \x0e because the C would otherwise be read as another hexadecimal
    // digit. Four characters here have no sound: NUL, "{", 0x0e and 0x1f.
    folder.Write("silent.txt", std::string("P\0ARI{S \x0e"
                                           "C\x1fQ\n",
                                           12));
    for (const char* name : {"plain", "silent"}) {
        for (const char* option : {"--no-pause", ""}) {
            const ToolRun run =
                RunTool(folder, std::string("\\$R --wpm 50 --cwpm 50 ") + option + " " + name + ".txt -o " +
                                    name + (*option ? "-np" : "") + ".wav");
            ASSERT_EQ(run.status, 0) << run.err;
        }
    }
    EXPECT_TRUE(SamplesOf(folder, "silent-np.wav") == SamplesOf(folder, "plain-np.wav"));
    // Without NoPause each of them costs a character gap (60 ms at 50 wpm).
    EXPECT_EQ(SamplesOf(folder, "silent.wav").size(), SamplesOf(folder, "plain.wav").size() + 4 * 60 * 48);
}

/// The hidden partial files that an export writes beside its output.
std::vector<std::filesystem::path> PartialFiles(const TempFolder& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with(".vntlw-"))
            found.push_back(entry.path());
    return found;
}

/// Waits for the process to end, at most seconds; kills it when it does not. Its wait status, or none.
std::optional<int> EndOf(pid_t pid, std::chrono::seconds seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + seconds;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. An error also ends the loop, with
    // status still 0, which reads as a normal exit and so fails a caller that expects a signal.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // After SIGKILL the second wait blocks until the child is reaped, so no process outlives
        // the test and goes on writing into its folder.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

TEST(VntlwRender, ARenderEndedByASignalLeavesNoPartialFileAndTheOldOutputAndEndsByThatSignal)
{
    TempFolder folder;
    // Many minutes of rendering at the default 3 wpm: far longer than it is given here.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "PARIS CQ DE\n";
    folder.Write("long.txt", text);
    // An output that exists beforehand shows whether an interrupted export leaves it alone; its
    // text is compared after each signal.
    folder.Write("out.mp3", "the old file");
    const std::string program = VNTL_BINARY_DIR "/vntlw-render";
    const std::string output = folder.File("out.mp3");
    const std::string input = folder.File("long.txt");
    // Every signal whose default action ends the program, not only the terminal's three.
    const std::vector<int> endingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                            SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};
    for (const int signal : endingSignals) {
        SCOPED_TRACE(::strsignal(signal));
        // The signals as a terminal's program gets them: their default actions, none blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t set;
        sigemptyset(&set);
        // The attributes take a copy of the set, so the same variable can be filled afterwards for
        // the default actions. The empty mask unblocks everything; the second set matters because
        // an ignored signal stays ignored in a started program, and the test would then wait in
        // vain.
        posix_spawnattr_setsigmask(&attributes, &set);
        for (const int s : endingSignals)
            sigaddset(&set, s);
        posix_spawnattr_setsigdefault(&attributes, &set);
        // Without these flags posix_spawn disregards both sets.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = {program, "-o", output, input};
        // These pointers lead into the strings of arguments, which must stay alive and unchanged
        // until the program is started. The list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);

        // Signalled once the partial file holds a part of the audio.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool writing = false;
        // A signal sent too early could arrive before there is any partial file to clean up, and
        // the test would prove nothing.
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            for (const std::filesystem::path& partial : PartialFiles(folder)) {
                std::error_code ignored;
                writing = writing || std::filesystem::file_size(partial, ignored) > 4096;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // This does not end the test on failure, so the child is still signalled and waited for
        // below.
        EXPECT_TRUE(writing) << "no partial file appeared";
        ::kill(pid, signal);
        const std::optional<int> status = EndOf(pid, std::chrono::seconds(20));
        ASSERT_TRUE(status) << "the signal did not end it";
        EXPECT_TRUE(WIFSIGNALED(*status));
        // WTERMSIG has a meaning only for a process ended by a signal; 0 is no signal's number, so
        // any other ending fails the comparison.
        EXPECT_EQ(WIFSIGNALED(*status) ? WTERMSIG(*status) : 0, signal);
        EXPECT_EQ(PartialFiles(folder).size(), 0U) << "a partial file stayed";
        EXPECT_EQ(ReadBytes(output), "the old file");
    }
}

/// A folder with a text and an options file of 18/25 wpm, 750 Hz and No Pause, as Save Options writes it.
class VntlwRenderOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The "#" is no Morse character: No Pause decides whether it costs a pause.
        m_folder.Write("text.txt", "PARIS # CQ\n");
        options::OptionsState state;
        // The file stores durations as well as speeds, so the durations are worked out from the
        // same 18 and 25 that are then set as the speeds.
        engine::Update_Code_Attributes(state.attributes, 18, 25);
        state.attributes.CodeSpeed = 18;
        state.attributes.CharSpeed = 25;
        state.attributes.FreqOfTone = 750;
        state.selection.NoPause = true;
        // Index i holds line i + 1 of the file; the tests below rely on that when they replace
        // single lines.
        m_lines = options::OptionsFileLines(state);
        ASSERT_TRUE(options::WriteOptionsFile(m_folder.File("opts.def"), state).ok);
    }

    TempFolder m_folder;
    std::vector<std::string> m_lines;
};

TEST_F(VntlwRenderOptions, TheFileGivesTheSamplesOfTheSameSettingsAsOptionsAndOptionsOverrideIt)
{
    const ToolRun flags =
        RunTool(m_folder, "\\$R --wpm 18 --cwpm 25 --tone 750 --no-pause text.txt -o flags.wav");
    ASSERT_EQ(flags.status, 0) << flags.err;
    const ToolRun file = RunTool(m_folder, "\\$R --options opts.def text.txt -o file.wav");
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(file.err.empty()) << file.err;
    const std::vector<std::int16_t> fromFlags = SamplesOf(m_folder, "flags.wav");
    // Without this, two empty results would count as equal sound.
    ASSERT_FALSE(fromFlags.empty());
    EXPECT_TRUE(SamplesOf(m_folder, "file.wav") == fromFlags) << "the options file's settings were not used";

    // A tone given before or after the file takes the place of the file's; the rest stays the file's.
    const ToolRun lower =
        RunTool(m_folder, "\\$R --wpm 18 --cwpm 25 --tone 500 --no-pause text.txt -o lower.wav");
    ASSERT_EQ(lower.status, 0) << lower.err;
    const std::vector<std::int16_t> fromLower = SamplesOf(m_folder, "lower.wav");
    // Shows that the tone changes the samples at all; otherwise the comparisons below would pass
    // even if --tone were ignored.
    ASSERT_FALSE(fromLower == fromFlags);
    for (const char* line : {"--tone 500 --options opts.def", "--options=opts.def --tone=500"}) {
        SCOPED_TRACE(line);
        const ToolRun run = RunTool(m_folder, std::string("\\$R ") + line + " text.txt -o over.wav");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(SamplesOf(m_folder, "over.wav") == fromLower) << "--tone did not override the file";
    }
}

// Durations typed into Code Attributes and saved hold while no speed is given; a speed derives them from
// the two speeds again.
TEST_F(VntlwRenderOptions, DurationsSetByHandHoldUntilASpeedIsGiven)
{
    std::vector<std::string> hand = m_lines;
    // This switch is what makes the file's own durations count. The two speeds stay at 18 and 25,
    // and still the marks must last 100 and 300 ms.
    hand[10] = "TRUE"; // custom durations
    hand[13] = "100";  // the dot, in milliseconds
    hand[14] = "300";  // the dash
    std::string text;
    for (const std::string& line : hand)
        text += line + "\r\n";
    m_folder.Write("hand.def", text);
    // One dot and one dash, so exactly two marks are expected, in that order.
    m_folder.Write("et.txt", "ET\n");

    const ToolRun run = RunTool(m_folder, "\\$R --options hand.def et.txt -o hand.wav");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<platform::Mark> marks = platform::FindMarks(SamplesOf(m_folder, "hand.wav"), 48000.0);
    ASSERT_EQ(marks.size(), 2U);
    constexpr double kOneSample = 1.0 / 48000.0;
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 0.100, kOneSample);
    EXPECT_NEAR(marks[1].endSeconds - marks[1].startSeconds, 0.300, kOneSample);

    const ToolRun flags =
        RunTool(m_folder, "\\$R --wpm 18 --cwpm 25 --tone 750 --no-pause text.txt -o flags.wav");
    ASSERT_EQ(flags.status, 0) << flags.err;
    // The speed given equals the one in the file, so the typed durations are all that can change.
    // The result must match flags.wav, which never saw them.
    const ToolRun speed = RunTool(m_folder, "\\$R --options hand.def --wpm 18 text.txt -o speed.wav");
    ASSERT_EQ(speed.status, 0) << speed.err;
    EXPECT_TRUE(SamplesOf(m_folder, "speed.wav") == SamplesOf(m_folder, "flags.wav"))
        << "--wpm did not derive the durations from the speeds";
}

TEST_F(VntlwRenderOptions, AFileThatCannotBeReadOrHasABadLineFailsWithTheReadersMessage)
{
    std::vector<std::string> bad = m_lines;
    bad[8] = "fast"; // the code speed
    std::string text;
    for (const std::string& line : bad)
        text += line + "\r\n";
    m_folder.Write("bad.def", text);
    std::vector<std::string> slow = m_lines;
    // The value still fits a double, so converting the text is not enough to turn it down.
    slow[11] = "1e308"; // the delay factor
    text.clear();
    for (const std::string& line : slow)
        text += line + "\r\n";
    m_folder.Write("slow.def", text);
    m_folder.Write("short.def", text.substr(0, text.find("\r\n18\r\n") + 2)); // lines 1 to 8
    struct Case
    {
        const char* arguments;
        const char* message;
    };
    constexpr Case kCases[] = {
        {"--options missing.def", "missing.def"},
        {"--options bad.def", "line 9"},
        {"--options slow.def", "Invalid number \"1e308\" on line 12 of the options file \"slow.def\"."},
        {"--options short.def",
         "\"short.def\" ends after line 8: line 9 and the lines after it are missing."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(m_folder, std::string("\\$R ") + c.arguments + " text.txt -o a.wav");
        // A faulty options file counts as a failure to read a file, not as a wrong command line,
        // hence 1 and not 2.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << "line ends for a terminal";
        EXPECT_EQ(run.err.find("in effect"), std::string::npos) << "nothing of the file is in effect";
        EXPECT_FALSE(std::filesystem::exists(m_folder.File("a.wav")));
    }
}

} // namespace
