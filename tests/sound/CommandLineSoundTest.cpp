// The program started from a shell with a file, a speed and a tone, heard through the sound server.
// Needs the private sound server that `make test` starts (a null sink named "nullsink").

#include "engine/CodeTables.h"
#include "engine/TimingModel.h"
#include "options/OptionsFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "sound/MonitorSamples.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;

// Reads Morse back from marks: a mark under two dots long is a dot, a space under charSpace separates
// elements, under wordSpace characters, anything longer words.
std::string Decode(const std::vector<platform::Mark>& marks, double dotSeconds, double charSpace,
                   double wordSpace)
{
    std::map<std::string, char> letters;
    for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const engine::CodeEntry entry =
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c));
        letters.emplace(std::string(entry.Elements), c);
    }
    std::string text;
    std::string elements;
    auto endCharacter = [&] {
        const auto found = letters.find(elements);
        text += found == letters.end() ? '?' : found->second;
        elements.clear();
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i > 0) {
            const double space = marks[i].startSeconds - marks[i - 1].endSeconds;
            if (space >= charSpace)
                endCharacter();
            if (space >= wordSpace)
                text += ' ';
        }
        elements += (marks[i].endSeconds - marks[i].startSeconds) / dotSeconds < 2.0 ? '.' : '-';
    }
    if (!elements.empty())
        endCharacter();
    return text;
}

std::size_t MarksOf(const std::string& text)
{
    std::size_t marks = 0;
    for (const char c : text)
        marks +=
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements.size();
    return marks;
}

/// The program run in a folder of its own with parameters, heard through the sound server's monitor until
/// expectedMarks marks and a second of silence after them have been recorded (or 40 s have passed).
/// setUp may put files into the folder first.
struct HeardRun
{
    bool recorded = false;     ///< parec recorded the monitor
    bool stillRunning = false; ///< the program was still running when the listening ended
    std::string errors;
    std::vector<platform::Mark> marks;
};

HeardRun RunAndListen(const QStringList& parameters, std::size_t expectedMarks,
                      const std::function<void(const QString& folder)>& setUp = {})
{
    HeardRun run;
    QTemporaryDir dir; // the program's working directory
    if (!dir.isValid())
        return run;
    if (setUp)
        setUp(dir.path());
    const QString recordingPath = dir.filePath("monitor.raw");

    QProcess parec;
    parec.setStandardOutputFile(recordingPath);
    parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                          "--latency-msec=10", "--raw"});
    if (!parec.waitForStarted(3000)) {
        run.errors = "parec: " + parec.errorString().toStdString();
        return run;
    }
    for (int i = 0; i < 300 && !run.recorded && parec.state() == QProcess::Running; ++i) {
        run.recorded = QFile(recordingPath).size() > 4800;
        QThread::msleep(10);
    }
    if (!run.recorded) {
        run.errors =
            "Recording the sound server's monitor failed: " + parec.readAllStandardError().toStdString() +
            " These tests need the sound server that `make test` starts.";
        return run;
    }

    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The user's own options file stays out of it.
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    program.setProcessEnvironment(environment);
    program.start(VNTL_BINARY_DIR "/vntlw", parameters);
    if (!program.waitForStarted(5000)) {
        run.errors = program.errorString().toStdString();
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline && program.state() == QProcess::Running) {
        QThread::msleep(250);
        const std::vector<std::int16_t> samples = sound_tests::ReadMonitorSamples(recordingPath);
        run.marks = platform::FindMarks(samples, kRate);
        const double recorded = static_cast<double>(samples.size()) / kRate;
        if (run.marks.size() >= expectedMarks && recorded > run.marks.back().endSeconds + 1.0)
            break;
    }
    run.stillRunning = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(3000))
        program.kill();
    parec.terminate();
    parec.waitForFinished(3000);
    run.errors = program.readAllStandardError().toStdString();
    return run;
}

TEST(CommandLineSound, FileNamedOnTheCommandLineIsHeardAtItsSpeedAndTone)
{
    constexpr double kDotSeconds = 0.079; // 13 wpm: round(1025 / 13) ms
    const std::string expectedText = "PARIS K";
    const std::size_t expectedMarks = MarksOf(expectedText);
    const HeardRun run =
        RunAndListen({VNTL_TEST_DATA "/startup/paris.txt", "/S:13", "/T:700"}, expectedMarks);
    ASSERT_TRUE(run.recorded) << run.errors;
    ASSERT_TRUE(run.stillRunning) << "the program ended by itself: " << run.errors;
    const std::vector<platform::Mark>& marks = run.marks;

    EXPECT_EQ(Decode(marks, kDotSeconds, 2 * kDotSeconds, 5 * kDotSeconds), expectedText);
    ASSERT_EQ(marks.size(), expectedMarks);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        const double length = marks[i].endSeconds - marks[i].startSeconds;
        const double nearest = length < 2 * kDotSeconds ? kDotSeconds : 3 * kDotSeconds;
        EXPECT_NEAR(length, nearest, 0.0015) << "13 wpm elements: 79 ms dots, 237 ms dashes";
        EXPECT_NEAR(marks[i].frequencyHz, 700.0, 1.0);
        if (i == 0)
            continue;
        // 13/13 wpm: one dot between elements, one dot plus three between characters.
        const double space = marks[i].startSeconds - marks[i - 1].endSeconds;
        if (space < 2 * kDotSeconds) {
            EXPECT_NEAR(space, kDotSeconds, 0.0015);
        } else if (space < 5 * kDotSeconds) {
            EXPECT_NEAR(space, 4 * kDotSeconds, 0.0015);
        }
    }
}

// The default options file raises the character speed, so that the command line can ask for 20 wpm.
TEST(CommandLineSound, TheOptionsFileInTheWorkingFolderSetsTheCharacterSpeedForTheCommandLine)
{
    engine::CodeAttributes expected;
    engine::Update_Code_Attributes(expected, 20, 25);
    const double dot = expected.DurationOfDots / 1000.0;
    const double charSpace = (expected.PauseAfterDotsDashes + expected.PauseBetweenCharacters) / 1000.0;
    const std::string expectedText = "PARIS";
    const std::size_t expectedMarks = MarksOf(expectedText);
    const HeardRun run = RunAndListen({"t.txt", "/S:20"}, expectedMarks, [](const QString& folder) {
        options::OptionsState options;
        options.attributes.CharSpeed = 25;
        ASSERT_TRUE(options::WriteOptionsFile((folder + "/vntlw.def").toStdString(), options).ok);
        QFile text(folder + "/t.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("PARIS\r\n");
    });
    ASSERT_TRUE(run.recorded) << run.errors;
    ASSERT_TRUE(run.stillRunning) << "the program ended by itself: " << run.errors;
    const std::vector<platform::Mark>& marks = run.marks;

    EXPECT_EQ(Decode(marks, dot, (dot + charSpace) / 2, 2 * charSpace), expectedText);
    ASSERT_EQ(marks.size(), expectedMarks);
    // Each length sorted by what it should be: 25 wpm elements, and 20 wpm overall through longer
    // character gaps. The typical length of each kind must match the model to the sample's precision; a
    // single length may be off by a busy machine's glitch in the sound server, but never by so much that it
    // would pass for another speed.
    const double dash = expected.DurationOfDashes / 1000.0;
    struct Kind
    {
        const char* name;
        double nominal;
        std::vector<double> measured;
    };
    std::array<Kind, 4> kinds{
        {{"dot", dot, {}}, {"dash", dash, {}}, {"element gap", dot, {}}, {"character gap", charSpace, {}}}};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double length = marks[i].endSeconds - marks[i].startSeconds;
        kinds[length < 2 * dot ? 0 : 1].measured.push_back(length);
        EXPECT_NEAR(marks[i].frequencyHz, 600.0, 1.0) << "mark " << i;
        if (i > 0) {
            const double space = marks[i].startSeconds - marks[i - 1].endSeconds;
            kinds[space < (dot + charSpace) / 2 ? 2 : 3].measured.push_back(space);
        }
    }
    for (Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_FALSE(kind.measured.empty());
        std::sort(kind.measured.begin(), kind.measured.end());
        EXPECT_NEAR(kind.measured[kind.measured.size() / 2], kind.nominal, 0.0015) << "the typical length";
        for (const double length : kind.measured)
            EXPECT_NEAR(length, kind.nominal, 0.015);
    }
}

} // namespace
