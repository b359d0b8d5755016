/*
 * Drives loading and saving of the options file through the real menu items, and its reading at
 * start-up. Tests of the menu use Window, which joins the main form and OptionsCommands directly;
 * tests of start-up run a whole StartupSequence. In both, fake services answer the file dialogs
 * and record message boxes, and a dialog's answer has to be set before the menu item is triggered.
 * The remaining tests cover the choice of configuration folder from environment variables. Current
 * directory and environment belong to the whole process, so they are changed for one test and then
 * put back.
 */
#include "startup/OptionsCommands.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "startup/StartupSequence.h"

#include "engine/TimingModel.h"
#include "forms/Barchr.h"
#include "forms/Custom.h"
#include "forms/Kbcopy.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

namespace {

using namespace std::chrono_literals;
using options::ScrollBars;

const std::string kNotes = VNTL_TEST_DATA "/startup/notes.txt";

// A file of start values with a few lines changed (counted from 1).
std::string OptionsText(const std::vector<std::pair<int, std::string>>& changes)
{
    // The base text comes from the program's own writer, so a test states just the lines it cares
    // about and the rest stays valid. A line number outside the file, 0 included, makes at() throw
    // instead of quietly changing nothing.
    std::vector<std::string> lines = options::OptionsFileLines(options::OptionsState{});
    for (const auto& [line, text] : changes)
        lines.at(static_cast<std::size_t>(line - 1)) = text;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Binary mode leaves the CR LF line ends as they are given. The stream closes on return, so the
// program can read the complete file straight afterwards.
void WriteFile(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

/// Each test in a current directory of its own, with a configuration folder of its own.
class OptionsCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works in a
        // directory that could not be made.
        ASSERT_TRUE(m_directory.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("work")) && QDir().mkpath(Path("config")));
        // Remembered before the change, since afterwards the old directory can no longer be asked
        // for.
        m_oldDirectory = QDir::currentPath();
        QDir::setCurrent(m_directory.filePath("work"));
    }
    // Runs before the fixture is destroyed, so the process has left the temporary directory by the
    // time m_directory deletes it.
    void TearDown() override { QDir::setCurrent(m_oldDirectory); }

    [[nodiscard]] QString Path(const QString& name) const { return m_directory.filePath(name); }
    [[nodiscard]] std::string Config() const { return Path("config").toStdString(); }

private:
    QTemporaryDir m_directory;
    QString m_oldDirectory;
};

// A shown main window with its options commands connected, without the start-up sequence around
// it. The config argument is the configuration folder the commands work with.
struct Window
{
    explicit Window(std::string config) : options(app, form, form.Documents(), std::move(config))
    {
        // The callbacks hold this, so a Window has to stay where it was built; copying or moving
        // it would leave them pointing at the old object.
        form.SetOptionsCommands([this] { options.LoadOptions1Click(); },
                                [this] { options.SaveOptions1Click(); });
        form.show();
        // Lets Qt handle the events that showing the window has queued before a test looks at it.
        QApplication::processEvents();
    }
    // The order of these members matters: app is built from services, form from app, and options
    // from app and form. They are destroyed the other way round, so nothing outlives what it
    // refers to.
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    startup::OptionsCommands options;
};

TEST_F(OptionsCommandsTest, EveryValueComesBackThroughSaveOptionsAndLoadOptions)
{
    Window w(Config());
    // Values that differ from the start values wherever the file has a line.
    options::OptionsState saved = w.options.CurrentOptions();
    generation::CharacterSelection& s = saved.selection;
    s.RandomCharacters = false;
    s.Prosigns = s.CompleteProsigns = s.NoPause = true;
    s.Letters = s.Numbers = s.Punctuation = false;
    s.PunctuationMode = 'C';
    s.SetBarredBox(generation::BarredBox::S3, true);
    s.BarredOnly = true;
    s.CodeSet = std::string(generation::kBarChrUpperCaseCodeSet);
    s.SetCustomBox(generation::CustomBox::AR, true);
    s.CustomOnly = true;
    // Comes after the box changes so that what it recomputes takes them into account; a stale
    // value would spoil the comparison with the loaded state.
    s.RecomputeCustomProsignsOnly();
    // The real number has 15 significant digits and is compared exactly, so a file that rounded it
    // would fail the test.
    saved.attributes = {12, 25, true, 2.71828182845905, 750, 41, 123, 41, 300, 500};
    saved.durationsEdited = true;
    options::WindowSettings& ws = saved.windows;
    // The three bytes of each of these colours differ, so a mix-up of red and blue in the file
    // would show.
    ws.codeWindow = {
        0x00112233, "DejaVu Sans", 0x00445566, 14, true, true, false, false, options::ScrollBars::Both,
        false};
    ws.mainMenuOff = true;
    ws.keyboardCopyOn = true;
    ws.mainLeft = 30;
    ws.mainTop = 40;
    ws.copyLeft = 120;
    ws.copyTop = 90;
    ws.copyClientHeight = 380;
    ws.copyClientWidth = 520;
    ws.copyButtonsShown = false;
    ws.copyWindow = {
        0x00FFEEDD, "DejaVu Serif", 0x000000FF, 11, false, true, false, false, options::ScrollBars::Vertical,
        true};
    // The state is spread over several owners: selection and attributes sit in the app context,
    // while the edited mark and the window settings go through the form. CurrentOptions has to
    // gather them all again.
    w.app.characterSelection = saved.selection;
    w.app.codeAttributes = saved.attributes;
    w.form.SetDurationsEdited(true);
    w.form.ApplyWindowSettings(saved.windows, true);
    // Checked before saving: a value the windows had dropped here would be missing from the file
    // too, and the comparison after loading could not tell where it was lost.
    ASSERT_EQ(w.options.CurrentOptions(), saved) << "the windows take every value";

    const std::string path = Path("saved.def").toStdString();
    w.services.fileDialogs.Choose(path);
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

    // Everything back to the start values, then the file again.
    const Window fresh(Config());
    w.app.characterSelection = fresh.app.characterSelection;
    w.app.codeAttributes = fresh.app.codeAttributes;
    w.form.SetDurationsEdited(false);
    w.form.ApplyWindowSettings(fresh.options.CurrentOptions().windows, true);
    // Makes sure that the reset took effect. Without it, a load that did nothing could still pass.
    ASSERT_NE(w.options.CurrentOptions(), saved);

    w.services.fileDialogs.Choose(path);
    w.form.Menus().MenuItem("LoadOptions2")->trigger();
    EXPECT_TRUE(w.services.messageBoxes.Shown().empty());
    EXPECT_EQ(w.options.CurrentOptions(), saved);
    EXPECT_TRUE(w.form.Menus().MenuItem("KeyboardCopy1")->isChecked());
    EXPECT_TRUE(w.form.Menus().MenuItem("MainMenuoff1")->isChecked());
    // Follows from copyButtonsShown being false in the saved state.
    EXPECT_TRUE(w.form.KBForm().StartBitBtn()->isHidden());
    EXPECT_TRUE(w.form.Menus().MenuItem("BarredCharactersUppercase1")->isChecked())
        << "the menu marks follow";
}

TEST_F(OptionsCommandsTest, SaveOptionsOffersTheFolderTheSettingsCameFrom)
{
    Window w(Config());
    // Sets the answer in advance, because the menu item opens the dialog and gets its result
    // within trigger.
    w.services.fileDialogs.Cancel();
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    ASSERT_EQ(w.services.fileDialogs.Shown().size(), 1U);
    const platform::FileDialogSettings& first = w.services.fileDialogs.Shown()[0].settings;
    EXPECT_TRUE(w.services.fileDialogs.Shown()[0].save);
    EXPECT_EQ(first.fileName, Config() + "/vntlw.def") << "nothing read yet: the configuration folder";
    EXPECT_EQ(first.title, "Save vntlw.def As");
    EXPECT_EQ(first.filterIndex, 2);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Config() + "/vntlw.def")))
        << "cancelled: nothing written";

    const QString elsewhere = Path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    WriteFile(elsewhere + "/mine.def", OptionsText({{13, "800"}}));
    w.services.fileDialogs.Choose((elsewhere + "/mine.def").toStdString());
    w.form.Menus().MenuItem("LoadOptions1")->trigger();
    EXPECT_EQ(w.app.codeAttributes.FreqOfTone, 800);
    EXPECT_EQ(w.services.fileDialogs.Shown()[1].settings.title, "Open File");
    EXPECT_EQ(w.services.fileDialogs.Shown()[1].settings.filterIndex, 2);

    w.services.fileDialogs.Cancel();
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    // The folder follows the file loaded last, but the name goes back to vntlw.def instead of
    // mine.def.
    EXPECT_EQ(w.services.fileDialogs.Shown()[2].settings.fileName, (elsewhere + "/vntlw.def").toStdString());
}

TEST_F(OptionsCommandsTest, AnOpenSelectionDialogShowsTheLoadedBoxesAndMark)
{
    // Each dialog with its "Generate ... Only" line and one box's line of the file.
    struct Case
    {
        const char* menuItem;
        std::vector<std::pair<int, std::string>> lines;
        // These are functions taking the form, not pointers to dialogs, because each case builds a
        // new Window and its dialog does not exist until the menu item has been triggered.
        std::function<forms::BoxSelectionForm*(const forms::TMainForm&)> dialog;
        std::function<bool(const forms::TMainForm&)> boxShown;
        std::function<bool(const forms::TMainForm&)> markShown;
        // Looks at the selection in the app context, not at the dialog, so it shows what remains
        // in force after Cancel.
        std::function<bool(const generation::CharacterSelection&)> boxKept;
    };
    const Case kCases[] = {
        {"BarredCharactersUppercase1",
         {{42, "TRUE"}, {61, "TRUE"}},
         [](const forms::TMainForm& f) { return f.Dialogs().BarChrFrm(); },
         [](const forms::TMainForm& f) {
             return f.Dialogs().BarChrFrm()->Box(generation::BarredBox::R2)->isChecked();
         },
         [](const forms::TMainForm& f) { return f.Dialogs().BarChrFrm()->Model().GenerateOnlyMark(); },
         [](const generation::CharacterSelection& s) {
             return s.BarredBoxChecked(generation::BarredBox::R2);
         }},
        {"StandardCustomSelection1",
         {{72, "TRUE"}, {90, "TRUE"}},
         [](const forms::TMainForm& f) { return f.Dialogs().CustomSelectForm(); },
         [](const forms::TMainForm& f) {
             return f.Dialogs().CustomSelectForm()->Box(generation::CustomBox::Q)->isChecked();
         },
         [](const forms::TMainForm& f) { return f.Dialogs().CustomSelectForm()->Model().GenerateOnlyMark(); },
         [](const generation::CharacterSelection& s) { return s.CustomSet().test('q'); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.menuItem);
        Window w(Config());
        w.form.Menus().MenuItem(c.menuItem)->trigger();
        forms::BoxSelectionForm* dialog = c.dialog(w.form);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // The box must be clear before the load, otherwise its being checked later would prove
        // nothing.
        EXPECT_FALSE(c.boxShown(w.form));
        WriteFile(Path("loaded.def"), OptionsText(c.lines));
        w.services.fileDialogs.Choose(Path("loaded.def").toStdString());
        w.form.Menus().MenuItem("LoadOptions1")->trigger();
        // The dialog has stayed open during the load, so it must have been refreshed in place.
        EXPECT_TRUE(c.boxShown(w.form));
        EXPECT_TRUE(c.markShown(w.form));
        // Its Cancel goes back to what was loaded, not to what it showed before.
        dialog->CancelBitBtnClick();
        EXPECT_TRUE(c.boxKept(w.app.characterSelection));
    }
}

TEST_F(OptionsCommandsTest, LoadOptionsReportsAFileItCannotOpenOrABadLine)
{
    Window w(Config());
    const options::OptionsState before = w.options.CurrentOptions();
    w.services.fileDialogs.Choose(Path("missing.def").toStdString());
    w.form.Menus().MenuItem("LoadOptions1")->trigger();
    ASSERT_EQ(w.services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(w.services.messageBoxes.Shown()[0].kind, platform::MessageKind::Error);
    // An rfind limited to position 0 tests whether the message starts with this text. The reason
    // that follows is left open.
    EXPECT_EQ(w.services.messageBoxes.Shown()[0].text.rfind(
                  "Could not access file \"" + Path("missing.def").toStdString() + "\".", 0),
              0U);
    // A file that cannot be opened must leave the whole state as it was, unlike one with a bad
    // line, whose earlier lines stay in force.
    EXPECT_EQ(w.options.CurrentOptions(), before);

    WriteFile(Path("bad.def"), OptionsText({{9, "20"}, {13, "600Hz"}}));
    w.services.fileDialogs.Choose(Path("bad.def").toStdString());
    w.form.Menus().MenuItem("LoadOptions1")->trigger();
    ASSERT_EQ(w.services.messageBoxes.Shown().size(), 2U);
    EXPECT_NE(w.services.messageBoxes.Shown()[1].text.find("line 13"), std::string::npos);
    EXPECT_EQ(w.app.codeAttributes.CodeSpeed, 20) << "read before the bad line";
    // 600 is the start value of the tone.
    EXPECT_EQ(w.app.codeAttributes.FreqOfTone, 600);

    // A value outside its range is refused as a bad number is: the tone stays the one loaded before.
    WriteFile(Path("good.def"), OptionsText({{13, "750"}}));
    w.services.fileDialogs.Choose(Path("good.def").toStdString());
    w.form.Menus().MenuItem("LoadOptions1")->trigger();
    // Still two boxes: the good file was loaded without a message.
    ASSERT_EQ(w.services.messageBoxes.Shown().size(), 2U);
    // One above the 1000 Hz limit. Loading 750 first matters, because it tells a tone that was
    // kept from one that was set back to 600.
    WriteFile(Path("range.def"), OptionsText({{13, "1001"}}));
    w.services.fileDialogs.Choose(Path("range.def").toStdString());
    w.form.Menus().MenuItem("LoadOptions1")->trigger();
    ASSERT_EQ(w.services.messageBoxes.Shown().size(), 3U);
    EXPECT_EQ(w.services.messageBoxes.Shown()[2].kind, platform::MessageKind::Error);
    EXPECT_NE(w.services.messageBoxes.Shown()[2].text.find("Invalid number \"1001\" on line 13"),
              std::string::npos)
        << w.services.messageBoxes.Shown()[2].text;
    EXPECT_EQ(w.app.codeAttributes.FreqOfTone, 750);
}

TEST_F(OptionsCommandsTest, StartUpReadsTheCurrentDirectorysFileElseTheConfigurationFolders)
{
    struct Case
    {
        const char* name;
        bool inWork;
        bool inConfig;
        int tone;
    };
    constexpr Case kCases[] = {{"neither: start values, no message", false, false, 600},
                               {"configuration folder only", false, true, 750},
                               {"the current directory's first", true, true, 800}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so both places are cleared; a file left by an earlier
        // case would change which one is found.
        QFile::remove("vntlw.def");
        QFile::remove(QString::fromStdString(Config()) + "/vntlw.def");
        if (c.inConfig)
            WriteFile(QString::fromStdString(Config()) + "/vntlw.def", OptionsText({{13, "750"}}));
        if (c.inWork)
            WriteFile("vntlw.def", OptionsText({{13, "800"}, {10, "25"}}));
        testing_support::FakeServices services;
        startup::StartupSettings settings{{kNotes, "/S:10"}, 1h, false, {}, Config()};
        startup::StartupSequence program(services.Services(), settings);
        program.Start();
        // With files in both places, 800 shows that the current directory's one is used and that
        // the 750 from the configuration folder does not override it.
        EXPECT_EQ(program.App().codeAttributes.FreqOfTone, c.tone);
        EXPECT_TRUE(services.messageBoxes.Shown().empty());
        // The command line comes after the file and overrides it.
        EXPECT_EQ(program.App().codeAttributes.CodeSpeed, 10);
        EXPECT_EQ(program.App().codeAttributes.CharSpeed, c.inWork ? 25 : 13);
    }
}

TEST_F(OptionsCommandsTest, ABadLineAtStartUpIsReportedAndStartUpGoesOn)
{
    WriteFile("vntlw.def", OptionsText({{9, "7"}, {14, "dot"}}));
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{kNotes, "/N"}, 1h, false, {}, Config()});
    program.Start();
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_NE(services.messageBoxes.Shown()[0].text.find("line 14"), std::string::npos);
    EXPECT_EQ(program.App().codeAttributes.CodeSpeed, 7);
    // NoPause comes from /N, so this shows that the command line was still handled after the bad
    // file was reported.
    EXPECT_TRUE(program.App().characterSelection.NoPause);
}

// A current directory's file that is there but cannot be read is passed over, and said so once.
TEST_F(OptionsCommandsTest, AnUnreadableFileInTheCurrentDirectoryIsReportedOnceAndPassedOver)
{
    struct Case
    {
        const char* name;
        bool folderInItsPlace; // else a link that leads nowhere
        bool inConfig;
        int tone;
        std::string reason;
        std::string then;
    };
    const Case kCases[] = {{"a folder, the configuration folder's file read", true, true, 750,
                            "Is a directory",
                            "The options were read from \"" + Config() + "/vntlw.def\" instead."},
                           {"a link to nothing, no other file", false, false, 600,
                            "No such file or directory", "The program starts with its standard options."}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a folder and the second a link under the same name, and they need
        // different calls to remove: removeRecursively for the folder, QFile::remove for the link.
        QDir("vntlw.def").removeRecursively();
        QFile::remove("vntlw.def");
        QFile::remove(QString::fromStdString(Config()) + "/vntlw.def");
        if (c.folderInItsPlace)
            ASSERT_TRUE(QDir().mkdir("vntlw.def"));
        else
            ASSERT_TRUE(QFile::link("gone.def", "vntlw.def"));
        if (c.inConfig)
            WriteFile(QString::fromStdString(Config()) + "/vntlw.def", OptionsText({{13, "750"}}));
        testing_support::FakeServices services;
        startup::StartupSequence program(services.Services(), {{kNotes}, 1h, false, {}, Config()});
        program.Start();
        EXPECT_EQ(program.App().codeAttributes.FreqOfTone, c.tone);
        // One box carries both the reason and what is used instead, and it is a warning, as
        // start-up goes on.
        ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
        EXPECT_EQ(services.messageBoxes.Shown()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(services.messageBoxes.Shown()[0].text,
                  "Could not access file \"vntlw.def\".\r\n" + c.reason + ".\r\n" + c.then);
    }
}

/// Sets environment variables for one test and puts them back afterwards.
class Environment
{
public:
    // A null value means that the variable is to be unset for the test. A name should be listed
    // just once, since restoring goes through the list in the same order.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // The old text is copied before the change, because the pointer from getenv may stop
            // being valid once setenv or unsetenv is called. An empty optional records that the
            // variable was not set.
            m_old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~Environment()
    {
        // A variable that was unset before is unset again instead of being left with no text,
        // since code that reads it can tell these apart.
        for (const auto& [name, old] : m_old) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A copy would restore the variables a second time, possibly after other code had changed
    // them.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_old;
};

TEST(ConfigurationFolder, FollowsTheXdgRule)
{
    struct Case
    {
        const char* home;
        const char* configHome;
        std::string folder;
    };
    // An absolute XDG_CONFIG_HOME comes first and works even without HOME. A relative one such as
    // relcfg is ignored, so the folder falls back to .config under HOME, and without HOME there is
    // nothing to fall back to.
    const Case kCases[] = {{"/home/ann", nullptr, "/home/ann/.config/vantrel"},
                           {"/home/ann", "", "/home/ann/.config/vantrel"},
                           {"/home/ann", "/srv/conf", "/srv/conf/vantrel"},
                           {"/home/ann", "relcfg", "/home/ann/.config/vantrel"},
                           {nullptr, "/srv/conf", "/srv/conf/vantrel"},
                           {nullptr, nullptr, ""},
                           {nullptr, "relcfg", ""},
                           {"", nullptr, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.home ? c.home : "(HOME unset)") << " "
                                        << (c.configHome ? c.configHome : "(XDG_CONFIG_HOME unset)"));
        // Lives for one pass of the loop, so the next case starts from the real environment again.
        const Environment environment{{"HOME", c.home}, {"XDG_CONFIG_HOME", c.configHome}};
        EXPECT_EQ(startup::OptionsCommands::DefaultConfigurationFolder(), c.folder);
    }
}

// The windowing library reads the same variables: it must follow the same rule.
TEST(ConfigurationFolder, TheLibrariesFollowTheRuleToo)
{
    const Environment environment{{"HOME", nullptr},
                                  {"XDG_CONFIG_HOME", "relcfg"},
                                  {"XDG_DATA_HOME", "reldata"},
                                  {"XDG_CACHE_HOME", "/srv/cache"}};
    // Notes the folder Qt uses for user settings now, so that it can be put back at the end of the
    // test.
    const QString before = QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath();
    startup::KeepLibrariesToTheXdgRule();
    // The two relative values are removed from the environment, while the absolute cache folder is
    // left alone.
    EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), nullptr);
    EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);
    EXPECT_STREQ(std::getenv("XDG_CACHE_HOME"), "/srv/cache");
    {
        // No configuration folder: the file dialogs' history is written nowhere ("/.config" before).
        QSettings settings(QSettings::UserScope, "QtProject");
        settings.setValue("FileDialog/history", "x");
        // Forces the write now; without it, the value could stay in memory and the status would
        // not yet show an error.
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::AccessError);
        // Tests the folder that would hold the settings file: the failed write must not have
        // created it.
        EXPECT_FALSE(QFileInfo(QFileInfo(settings.fileName()).absolutePath()).isDir());
    }
    // QSettings paths are static and apply to the whole process, so without this later tests would
    // keep the changed folder. The block above has already closed its settings object.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, before);
}

TEST_F(OptionsCommandsTest, TheConfigurationFolderStaysOnlyWhenTheOptionsAreWrittenThere)
{
    // Neither new nor vantrel exists yet. The checks below look at the upper one, so they also
    // catch a clean-up that removes just the inner folder.
    const std::string folder = Path("new/vantrel").toStdString();
    Window w(folder);
    w.services.fileDialogs.Cancel();
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    ASSERT_EQ(w.services.fileDialogs.Shown().size(), 1U);
    EXPECT_EQ(w.services.fileDialogs.Shown()[0].settings.fileName, folder + "/vntlw.def");
    EXPECT_FALSE(QFileInfo::exists(Path("new"))) << "a cancelled dialog leaves nothing";

    // Saved elsewhere: the configuration folder goes again, and so does a failed save.
    w.services.fileDialogs.Choose(Path("elsewhere.def").toStdString());
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    EXPECT_TRUE(QFile::exists(Path("elsewhere.def")));
    EXPECT_FALSE(QFileInfo::exists(Path("new")));
    Window again(folder);
    // The folder sub is missing, so the file cannot be written: one message appears, and the
    // folders made for the dialog must go again.
    again.services.fileDialogs.Choose(folder + "/sub/vntlw.def");
    again.form.Menus().MenuItem("SaveOptions1")->trigger();
    EXPECT_EQ(again.services.messageBoxes.Shown().size(), 1U);
    EXPECT_FALSE(QFileInfo::exists(Path("new")));

    // The one case in which the folder stays, since the options file now lies in it.
    Window saving(folder);
    saving.services.fileDialogs.Choose(folder + "/vntlw.def");
    saving.form.Menus().MenuItem("SaveOptions1")->trigger();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/vntlw.def")));
    EXPECT_TRUE(saving.services.messageBoxes.Shown().empty());

    // A folder that cannot be made is named, with the reason.
    WriteFile(Path("plain"), "not a folder");
    // A plain file occupies the place of the parent folder, so making a folder below it fails with
    // the system's "Not a directory".
    Window blocked(Path("plain/vantrel").toStdString());
    blocked.services.fileDialogs.Choose(Path("plain/vantrel/vntlw.def").toStdString());
    blocked.form.Menus().MenuItem("SaveOptions1")->trigger();
    ASSERT_EQ(blocked.services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(blocked.services.messageBoxes.Shown()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(blocked.services.messageBoxes.Shown()[0].text,
              "Could not create folder \"" + Path("plain/vantrel").toStdString() +
                  "\".\r\nNot a directory.\r\nThe options were not saved.");
}

TEST_F(OptionsCommandsTest, WithoutAConfigurationFolderSaveOptionsSaysSoOnceAndOffersTheCurrentFolder)
{
    Window w("");
    // Two answers, one for each of the two dialogs that follow.
    w.services.fileDialogs.Cancel();
    w.services.fileDialogs.Cancel();
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    w.form.Menus().MenuItem("SaveOptions1")->trigger();
    // Two saves but one message: the notice is not repeated, while the dialog still opens both
    // times.
    ASSERT_EQ(w.services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(w.services.messageBoxes.Shown()[0].kind, platform::MessageKind::Information);
    EXPECT_NE(w.services.messageBoxes.Shown()[0].text.find("There is no configuration folder"),
              std::string::npos);
    ASSERT_EQ(w.services.fileDialogs.Shown().size(), 2U);
    // A bare name without a folder is relative to the current directory, which the fixture has set
    // to its work folder.
    EXPECT_EQ(w.services.fileDialogs.Shown()[1].settings.fileName, "vntlw.def");
    EXPECT_TRUE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << "nothing made";
}

} // namespace
