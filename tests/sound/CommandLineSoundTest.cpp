// The program started from a shell with a file, a speed and a tone, heard through the sound server.
// Needs the private sound server that `make test` starts (a null sink named "nullsink").

#include "engine/CodeTables.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "sound/MonitorSamples.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr double kDotSeconds = 0.079; // 13 wpm: round(1025 / 13) ms

// Reads Morse back from marks timed in units of one dot: a space of under two dots separates elements,
// under five dots characters, anything longer words.
std::string Decode(const std::vector<platform::Mark>& marks)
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
            const double space = (marks[i].startSeconds - marks[i - 1].endSeconds) / kDotSeconds;
            if (space >= 2.0)
                endCharacter();
            if (space >= 5.0)
                text += ' ';
        }
        elements += (marks[i].endSeconds - marks[i].startSeconds) / kDotSeconds < 2.0 ? '.' : '-';
    }
    if (!elements.empty())
        endCharacter();
    return text;
}

TEST(CommandLineSound, FileNamedOnTheCommandLineIsHeardAtItsSpeedAndTone)
{
    const std::string expectedText = "PARIS K";
    QTemporaryDir dir; // the program's working directory: no options file there
    ASSERT_TRUE(dir.isValid());
    const QString recordingPath = dir.filePath("monitor.raw");

    QProcess parec;
    parec.setStandardOutputFile(recordingPath);
    parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                          "--latency-msec=10", "--raw"});
    ASSERT_TRUE(parec.waitForStarted(3000)) << "parec: " << parec.errorString().toStdString();
    bool recording = false;
    for (int i = 0; i < 300 && !recording && parec.state() == QProcess::Running; ++i) {
        recording = QFile(recordingPath).size() > 4800;
        QThread::msleep(10);
    }
    ASSERT_TRUE(recording) << "Recording the sound server's monitor failed: "
                           << parec.readAllStandardError().toStdString()
                           << " These tests need the sound server that `make test` starts.";

    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(VNTL_BINARY_DIR "/vntlw", {VNTL_TEST_DATA "/startup/paris.txt", "/S:13", "/T:700"});
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();

    // Listens until the whole text has sounded and a second of silence followed, or gives up.
    std::size_t expectedMarks = 0;
    for (const char c : expectedText)
        expectedMarks +=
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements.size();
    std::vector<platform::Mark> marks;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline && program.state() == QProcess::Running) {
        QThread::msleep(250);
        const std::vector<std::int16_t> samples = sound_tests::ReadMonitorSamples(recordingPath);
        marks = platform::FindMarks(samples, kRate);
        const double recorded = static_cast<double>(samples.size()) / kRate;
        if (marks.size() >= expectedMarks && recorded > marks.back().endSeconds + 1.0)
            break;
    }
    const bool stillRunning = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(3000))
        program.kill();
    parec.terminate();
    parec.waitForFinished(3000);
    ASSERT_TRUE(stillRunning) << "the program ended by itself: "
                              << program.readAllStandardError().toStdString();

    EXPECT_EQ(Decode(marks), expectedText);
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

} // namespace
