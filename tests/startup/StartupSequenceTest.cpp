#include "startup/StartupSequence.h"
#include "options/OptionsFile.h"
#include "practice/KochCourse.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(StartupSequenceTest, WithParametersTheMainWindowComesAtOnceWithoutTitleWindow)
{
    for (const std::vector<std::string>& parameters :
         {std::vector<std::string>{"notes.txt"}, std::vector<std::string>{"/H"}}) {
        SCOPED_TRACE(parameters.front());
        testing_support::FakeServices services;
        startup::StartupSequence program(services.Services(), {parameters, 1h, false, {}});
        program.Start();
        EXPECT_EQ(program.TitleForm(), nullptr);
        ASSERT_NE(program.MainForm(), nullptr);
        EXPECT_TRUE(program.MainForm()->isVisible());
        EXPECT_EQ(QApplication::applicationName(), "Vantrel");
        EXPECT_EQ(services.help.HelpFile(), "vntlw.hlp");
        program.MainForm()->close();
    }
}

// The Koch lesson kept at the last run is in force at this start; an options file read at start-up
// still wins for the selection it holds.
TEST(StartupSequenceTest, TheKeptKochLessonIsInForceUnlessAnOptionsFileSaysOtherwise)
{
    for (const bool optionsFile : {false, true}) {
        SCOPED_TRACE(optionsFile ? "with an options file" : "without an options file");
        QTemporaryDir folder;
        const std::string configuration = folder.path().toStdString();
        const practice::PracticeFiles files{configuration + "/koch-lesson.txt",
                                            configuration + "/history.txt"};
        ASSERT_EQ(practice::WriteLessonFile(files.LessonFile, 6), "");
        if (optionsFile) {
            // The group selection of a fresh start, saved.
            ASSERT_TRUE(options::WriteOptionsFile(configuration + "/vntlw.def", options::OptionsState{}).ok);
        }
        testing_support::FakeServices services;
        startup::StartupSequence program(services.Services(),
                                         {{"notes.txt"}, 1h, false, {}, configuration, files});
        program.Start();
        const generation::CharacterSelection& selection = program.App().characterSelection;
        EXPECT_EQ(program.App().course.PractisedLesson(selection),
                  optionsFile ? std::nullopt : std::optional(6));
        EXPECT_EQ(selection.CustomActive, !optionsFile);
        program.MainForm()->close();
    }
}

// The band's conditions and the timing model kept at the last run are in force at this start; a file
// with a bad line says so once, and what came before the line holds.
TEST(StartupSequenceTest, TheKeptConditionsAndTimingAreInForce)
{
    struct Case
    {
        const char* file;
        bool warned;
    };
    constexpr Case kCases[] = {
        {"noise = on\nstandard-timing = on\njitter-percent = 5\n", false},
        {"noise = on\nstandard-timing = on\njitter-percent = 5\nstations = 9\n", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir folder;
        const std::string configuration = folder.path().toStdString();
        startup::StartupSettings settings{{"notes.txt"}, 1h, false, {}, configuration, {}};
        settings.bandSettingsFile = configuration + "/conditions.txt";
        {
            std::ofstream file(settings.bandSettingsFile);
            file << c.file;
        }
        testing_support::FakeServices services;
        startup::StartupSequence program(services.Services(), settings);
        program.Start();
        EXPECT_TRUE(program.App().bandSettings.conditions.noiseOn);
        EXPECT_TRUE(program.App().codeAttributes.StandardTiming);
        EXPECT_DOUBLE_EQ(program.App().codeAttributes.FistJitter, 0.05);
        bool warned = false;
        for (const platform::ShownMessage& message : services.messageBoxes.Shown())
            warned = warned || message.text.find("bad line 4") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
        program.MainForm()->close();
    }
}

TEST(StartupSequenceTest, WithoutParametersTheTitleWindowComesFirst)
{
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{}, 50ms, false, {}});
    bool titleShownAlone = false;
    QTimer::singleShot(10ms, [&] {
        const QWidget* modal = QApplication::activeModalWidget();
        titleShownAlone =
            modal != nullptr && modal->objectName() == "TitleForm" && program.MainForm() == nullptr;
    });
    // Closes the title window should its timer fail, so that a fault shows as a failure, not a hang.
    QTimer::singleShot(10s, [&] {
        if (program.TitleForm() != nullptr)
            program.TitleForm()->close();
    });
    program.Start();
    EXPECT_TRUE(titleShownAlone);
    ASSERT_NE(program.TitleForm(), nullptr);
    EXPECT_FALSE(program.TitleForm()->isVisible());
    ASSERT_NE(program.MainForm(), nullptr);
    EXPECT_TRUE(program.MainForm()->isVisible());
    program.MainForm()->close();
}

// Message boxes that note whether the main window was on screen when each one came.
class WindowWatchingBoxes final : public platform::MessageBoxes
{
public:
    std::function<bool()> windowShown;
    std::vector<std::pair<std::string, bool>> shown;

    platform::MessageResult Show(platform::MessageKind, platform::MessageButtons, int,
                                 const std::string& text) override
    {
        shown.emplace_back(text, windowShown());
        return platform::MessageResult::Ok;
    }
};

TEST(StartupSequenceTest, ASilentSoundOutputIsReportedOnceOverTheMainWindow)
{
    testing_support::FakeServices services;
    WindowWatchingBoxes boxes;
    forms::Services desktop = services.Services();
    forms::Services watched{
        desktop.clock,       desktop.eventPump, desktop.toneOutput,     boxes,
        desktop.help,        desktop.shell,     desktop.beeper,         desktop.appearanceDialogs,
        desktop.fileDialogs, desktop.printer,   desktop.progressDialogs};
    startup::StartupSettings settings{
        {"notes.txt"}, 1h, false, [] { return std::string("No sound device could be opened."); }};
    startup::StartupSequence program(watched, settings);
    boxes.windowShown = [&program] {
        return program.MainForm() != nullptr && program.MainForm()->isVisible();
    };
    program.Start();
    // First of all the boxes (the missing notes.txt is reported after it), and only once.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].first, "No sound device could be opened.");
    EXPECT_TRUE(boxes.shown[0].second);
    EXPECT_EQ(std::count_if(boxes.shown.begin(), boxes.shown.end(),
                            [](const auto& box) { return box.first == "No sound device could be opened."; }),
              1);
    program.MainForm()->close();
}

TEST(StartupSequenceTest, ClosingTheMainWindowEndsTheMessageLoopWithCodeZero)
{
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{"notes.txt"}, 1h, false, {}});
    QTimer::singleShot(0, [&] { program.MainForm()->close(); });
    EXPECT_EQ(program.Run(), 0);
}

// Under a file-size limit (ulimit -f 4) a write beyond it must fail, not end the program: the sound
// library's shared memory at start-up is such a write, as is a save.
TEST(StartupSequenceTest, TheProgramStartsUnderAFileSizeLimit)
{
    QTemporaryDir dir; // the program's working directory: no options file there
    ASSERT_TRUE(dir.isValid());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VNTL_QUIT_AFTER_SHOW", "1");
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
        rlimit small{};
        small.rlim_cur = small.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    // A parameter, so that no title window holds the start for 8 s; the program ends once its window shows.
    program.start(VNTL_BINARY_DIR "/vntlw", {"/H"});
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
