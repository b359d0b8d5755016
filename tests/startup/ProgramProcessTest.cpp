// The program run as a process of its own (the scripted program of tests/programs): what a shell or a
// script sees of it, the signals that end it, and two programs side by side.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// Seven lines, the fourth of them empty. The blanks before two of the line feeds belong to the
// text, because the tests compare it character by character.
const std::string kUsageLines = "     VNTLW filename\n     VNTLW /H\n     VNTLW filespec /S:nn /T:nnnn /N\n\n"
                                "/H-This help, /S:nn-Code speed (3-50 wpm), \n/T:nnn-Tone (100-1000 Hz), "
                                "/N-No pause for \nunrecognized characters or extra spaces.\n";

/// One run of the program in a folder of its own, with a runtime folder of its own (or a shared one).
class Program
{
public:
    Program(const QString& workingFolder, const QString& runtimeFolder, const QStringList& parameters)
    {
        m_process.setWorkingDirectory(workingFolder);
        // The child keeps the environment of the test and changes two values: offscreen lets it
        // run without a display, and the runtime folder is where it parks its text.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        m_process.setProcessEnvironment(environment);
        m_process.start(VNTL_SCRIPTED_PROGRAM, parameters);
        // An EXPECT, because ASSERT returns from the function and does not compile in a
        // constructor. The wait also makes sure that processId() is set before Signal() uses it.
        EXPECT_TRUE(m_process.waitForStarted(5000)) << m_process.errorString().toStdString();
    }
    ~Program()
    {
        // Reached with a running program when an ASSERT leaves a test early. The process is ended
        // here so that it does not outlive its folders.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    /// The next line on standard output, without its line feed; empty when none came in time.
    std::string ReadLine()
    {
        // The buffer is looked at first: a line that has already arrived brings no new data, and a
        // wait for it would run into the timeout.
        if (!m_process.canReadLine() && !WaitForLine())
            return {};
        return m_process.readLine().chopped(1).toStdString();
    }
    /// The next line on standard output that starts with prefix; the lines before it are skipped.
    std::string ReadUntil(const std::string& prefix)
    {
        while (m_process.canReadLine() || WaitForLine()) {
            const std::string line = m_process.readLine().chopped(1).toStdString();
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        ADD_FAILURE() << "no line starting with \"" << prefix
                      << "\"; standard error: " << m_process.readAllStandardError().toStdString();
        return {};
    }
    // The line feed ends the command. QProcess buffers the bytes and sends them while a later wait
    // runs, so a read or Finished() has to follow.
    void Tell(const std::string& command) { m_process.write((command + "\n").c_str()); }
    // Needs a running program: processId() is 0 otherwise, and kill() with 0 signals the whole
    // process group of the caller.
    void Signal(int signal) const { ::kill(static_cast<pid_t>(m_process.processId()), signal); }
    bool Finished()
    {
        // Call this once for a program, since waitForFinished() also returns false for a process
        // that is already known to have ended.
        const bool finished = m_process.waitForFinished(20000);
        EXPECT_TRUE(finished) << "the program did not end";
        return finished;
    }
    QProcess& Process() { return m_process; }

private:
    bool WaitForLine()
    {
        // Output can arrive in pieces, so data alone does not mean a full line. Each piece starts
        // a new wait of up to 10 s; a timeout or the end of the program gives false.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return true;
    }

    QProcess m_process;
};

struct Folders
{
    QTemporaryDir work;
    QTemporaryDir runtime; // made with the owner's permissions only, as a runtime folder must be
};

TEST(ProgramProcess, AnInvalidParameterEndsWithStatus2AndTheUsageOnStandardError)
{
    for (const QStringList& parameters :
         {QStringList{"/X"}, QStringList{"notes.txt", "/S:99"}, QStringList{"a", "b", "c", "d", "e"}}) {
        SCOPED_TRACE(parameters.join(' ').toStdString());
        // Declared before the program, so that it is destroyed after it: the process has ended by
        // the time its folders are removed.
        Folders folders;
        Program program(folders.work.path(), folders.runtime.path(), parameters);
        ASSERT_TRUE(program.Finished());
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 2);
        EXPECT_EQ(program.Process().readAllStandardError().toStdString(),
                  "INVALID COMMAND-LINE PARAMETER\n\n" + kUsageLines);
        EXPECT_EQ(program.Process().readAllStandardOutput().toStdString(), "");
    }
}

TEST(ProgramProcess, HelpPrintsTheUsageOnStandardOutputAndTheProgramGoesOn)
{
    for (const char* help : {"/H", "-h", "--help"}) {
        SCOPED_TRACE(help);
        Folders folders;
        Program program(folders.work.path(), folders.runtime.path(), {help});
        EXPECT_EQ(program.ReadLine(), "COMMAND-LINE PARAMETERS");
        EXPECT_EQ(program.ReadLine(), "");
        std::string usage;
        // The count matches the seven lines of kUsageLines. ReadLine() strips each line feed, so
        // it is added again for the comparison.
        for (int i = 0; i < 7; ++i)
            usage += program.ReadLine() + "\n";
        EXPECT_EQ(usage, kUsageLines);
        EXPECT_EQ(program.ReadLine(), "ready") << "the main window stays open";
        program.Tell("close");
        ASSERT_TRUE(program.Finished());
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 0);
        // Looks for the heading instead of expecting no output, so that messages from the platform
        // on standard error do not fail the test.
        EXPECT_EQ(program.Process().readAllStandardError().toStdString().find("COMMAND-LINE"),
                  std::string::npos);
    }
}

TEST(ProgramProcess, EachProgramParksItsTextInAFileOfItsOwnInTheRuntimeFolder)
{
    Folders folders; // one working folder and one runtime folder for both
    Program first(folders.work.path(), folders.runtime.path(), {"/H"});
    Program second(folders.work.path(), folders.runtime.path(), {"/H"});
    first.ReadUntil("ready");
    second.ReadUntil("ready");
    first.Tell("keyboard first text");
    const std::string firstParked = first.ReadUntil("parked ").substr(7);
    second.Tell("keyboard second text");
    const std::string secondParked = second.ReadUntil("parked ").substr(7);

    EXPECT_NE(firstParked, secondParked);
    for (const std::string& parked : {firstParked, secondParked}) {
        SCOPED_TRACE(parked);
        const QFileInfo file(QString::fromStdString(parked));
        EXPECT_TRUE(file.exists());
        // In a folder of the program's own there.
        EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QDir(folders.runtime.path()).absolutePath());
    }
    EXPECT_TRUE(QDir(folders.work.path()).entryList(QDir::Files).isEmpty())
        << "nothing in the working folder";

    first.Tell("cancel");
    EXPECT_EQ(first.ReadUntil("text "), "text first text");
    second.Tell("cancel");
    EXPECT_EQ(second.ReadUntil("text "), "text second text");

    first.Tell("close");
    ASSERT_TRUE(first.Finished());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(firstParked)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(secondParked))) << "the other program's stays";
    second.Tell("close");
    ASSERT_TRUE(second.Finished());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(secondParked)));
}

// However the program ends, its parked text goes with it. A signal ends it as a close does, without
// questions, and the parent then sees the program ended by that signal.
TEST(ProgramProcess, TheParkedTextGoesHoweverTheProgramEnds)
{
    struct Case
    {
        const char* name;
        int signal; // 0: the close button during keyboard translation
        bool duringSending;
    };
    const Case kCases[] = {{"close", 0, false},
                           {"SIGTERM", SIGTERM, false},
                           {"SIGINT", SIGINT, false},
                           {"SIGHUP", SIGHUP, false},
                           {"SIGQUIT", SIGQUIT, false},
                           {"SIGUSR1", SIGUSR1, false},
                           {"SIGTERM while sending", SIGTERM, true},
                           {"SIGINT while sending", SIGINT, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        Program program(folders.work.path(), folders.runtime.path(), {"/H"});
        program.ReadUntil("ready");
        program.Tell("keyboard parked text");
        const std::string parked = program.ReadUntil("parked ").substr(7);
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(parked)));
        if (c.duringSending) {
            program.Tell("cancel");
            program.ReadUntil("text ");
            program.Tell("send paris paris paris"); // some 30 s at 3 wpm
            program.ReadUntil("sending");
        }
        if (c.signal == 0)
            program.Tell("close");
        else
            program.Signal(c.signal);
        ASSERT_TRUE(program.Finished());
        if (c.signal == 0) {
            EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.Process().exitCode(), 0);
        } else {
            EXPECT_EQ(program.Process().exitStatus(), QProcess::CrashExit) << "ended by the signal";
            EXPECT_EQ(program.Process().exitCode(), c.signal);
        }
        if (c.duringSending) {
            EXPECT_EQ(program.ReadUntil("sent"), "sent") << "the sending returned before the program ended";
        }
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(parked)));
        EXPECT_TRUE(QDir(folders.runtime.path()).isEmpty()) << "its folder goes too";
    }
}

// A termination signal during File > Export Audio cancels it: the program ends by the signal, the old
// file stays as it was and nothing else is left beside it (the export would take a minute or more).
TEST(ProgramProcess, ASignalDuringAnExportCancelsItAndEndsTheProgram)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Folders folders;
        const QString old = QDir(folders.work.path()).filePath("old.ogg");
        {
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the old file");
        }
        Program program(folders.work.path(), folders.runtime.path(), {"/H"});
        program.ReadUntil("ready");
        program.Tell("export " + old.toStdString());
        program.ReadUntil("exporting");
        program.Signal(signal);
        ASSERT_TRUE(program.Finished());
        EXPECT_EQ(program.Process().exitStatus(), QProcess::CrashExit) << "ended by the signal";
        EXPECT_EQ(program.Process().exitCode(), signal);
        EXPECT_EQ(program.ReadUntil("exported"), "exported")
            << "the command returned before the program ended";
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the old file"));
        EXPECT_EQ(QDir(folders.work.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.ogg"});
    }
}

} // namespace
