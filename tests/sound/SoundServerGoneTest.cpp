// The sound server killed while the program sends: the program says so itself, once, in its window; the
// sound libraries' own diagnostics ("Expression ... failed" from PortAudio, "ALSA lib ..." from ALSA)
// stay off the user's terminal. Starts a sound server of its own, so that killing it touches no other
// test.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

const QString kSoundServerScript = VNTL_TEST_DATA "/../../scripts/sound-server.sh";

/// Lines of `pactl list short sink-inputs`: the streams that play on the server.
int PlayingStreams(const QString& server)
{
    QProcess pactl;
    pactl.start("pactl", {"-s", server, "list", "short", "sink-inputs"});
    if (!pactl.waitForFinished(5000))
        return 0;
    return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
}

TEST(SoundServerGone, TheSoundLibrariesDiagnosticsStayOffTheTerminal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("sound");
    // Stopped however the test ends, a failed assertion included.
    struct StopServer
    {
        QString folder;
        ~StopServer()
        {
            QProcess stop;
            stop.start("bash", {kSoundServerScript, "stop", folder});
            stop.waitForFinished(10000);
        }
    } stopServer{folder};
    QProcess start;
    start.start("bash", {kSoundServerScript, "start", folder});
    ASSERT_TRUE(start.waitForFinished(60000));
    ASSERT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
    const QString server = "unix:" + folder + "/native";
    QFile pidFile(folder + "/server.pid");
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t serverPid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
    ASSERT_GT(serverPid, 0);
    const int before = PlayingStreams(server); // the script's silent stream

    QFile text(dir.filePath("text.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS\r\n");
    text.close();
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PULSE_SERVER", server);
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    program.setProcessEnvironment(environment);
    program.start(VNTL_BINARY_DIR "/vntlw", {"text.txt", "/S:13"});
    ASSERT_TRUE(program.waitForStarted(5000));

    // The sending's stream, seen on several polls in a row: a stream that the library opens and closes
    // while it looks at the device comes and goes first.
    constexpr int kPollsInARow = 5;
    int polls = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (polls < kPollsInARow && std::chrono::steady_clock::now() < deadline) {
        polls = PlayingStreams(server) > before ? polls + 1 : 0;
        QThread::msleep(50);
    }
    ASSERT_EQ(polls, kPollsInARow) << "the program never played";
    ::kill(serverPid, SIGKILL);
    // The sound library's thread finds the server gone at its next period; its lines came at once.
    QThread::msleep(2000);
    EXPECT_EQ(program.state(), QProcess::Running) << "the program goes on without sound";
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));

    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_EQ(said.find("Expression"), std::string::npos) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.find("pa_linux_alsa"), std::string::npos) << said;
}

} // namespace
