// File > Export Audio... in the main window: the file it writes is what Translate > Text plays and what
// vntlw-render writes, sample for sample; the code window stays as it was.

#include "engine/TimingModel.h"
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "platform/core/OfflineToneOutput.h"
#include "platform/core/WavFile.h"
#include "rendering/TextRenderer.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// With "Don't pause" on, the "#" (no table sounds it) and the second space cost no time: an export that
// dropped the selection's settings would differ.
const QString kText = QStringLiteral("CQ CQ DE VANTREL\n<AR> K\n\nTEST #  73");

class ExportAudioTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    QTemporaryDir folder;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        form.show();
        form.Memo1()->setPlainText(kText);
        engine::Update_Code_Attributes(app.codeAttributes, 20, 20);
        app.codeAttributes.CodeSpeed = 20;
        app.codeAttributes.CharSpeed = 20;
        app.codeAttributes.FreqOfTone = 700;
        app.characterSelection.NoPause = true;
        QApplication::processEvents();
    }
    [[nodiscard]] std::string File(const char* name) const { return folder.filePath(name).toStdString(); }
    void Export(const std::string& path)
    {
        services.fileDialogs.Choose(path);
        form.Menus().MenuItem("ExportAudio1")->trigger();
    }
};

// An unreadable file records a failure without stopping the test and yields an empty vector. Two
// empty vectors compare equal, so a caller has to make sure that one side holds samples before
// comparing.
std::vector<std::int16_t> Samples(const std::string& path)
{
    const platform::WavReadResult read = platform::ReadWav(path);
    EXPECT_TRUE(read.audio) << path << ": " << read.error;
    return read.audio ? read.audio->samples : std::vector<std::int16_t>{};
}

TEST_F(ExportAudioTest, WritesWhatTranslateTextPlaysAndWhatVntlwRenderWrites)
{
    const std::string menuFile = File("menu.wav");
    Export(menuFile);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    ASSERT_EQ(services.fileDialogs.Shown().size(), 1u);
    EXPECT_TRUE(services.fileDialogs.Shown()[0].save);
    EXPECT_TRUE(services.fileDialogs.Shown()[0].settings.defaultExtension.empty());
    EXPECT_EQ(services.fileDialogs.Shown()[0].settings.fileName, "UNTITLED.wav");
    EXPECT_EQ(services.progressDialogs.Titles(), std::vector<std::string>{"Export Audio"});
    EXPECT_EQ(services.progressDialogs.Updates().back(), 1.0);
    // Nothing sounded, and the code window kept its text.
    EXPECT_TRUE(services.toneOutput.Events().empty());
    EXPECT_EQ(form.Memo1()->toPlainText(), kText);
    const std::vector<std::int16_t> exported = Samples(menuFile);
    ASSERT_FALSE(exported.empty());

    // vntlw-render with the same settings.
    const std::string textFile = File("text.txt");
    std::ofstream(textFile) << kText.toStdString() << "\n";
    const std::string cliFile = File("cli.wav");
    const std::string command = std::string(VNTL_BINARY_DIR) +
                                "/vntlw-render --wpm 20 --cwpm 20 --tone 700 --no-pause -o '" + cliFile +
                                "' '" + textFile + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(Samples(cliFile) == exported) << "vntlw-render's samples differ from the menu command's";

    // Translate > Text on the virtual clock, its keying rendered as the sound output plays it.
    form.Menus().MenuItem("Text1")->trigger();
    const std::vector<platform::KeyingEvent>& events = services.toneOutput.Events();
    ASSERT_FALSE(events.empty());
    platform::OfflineToneOutput live;
    for (const platform::KeyingEvent& event : events) {
        if (event.on)
            live.ToneOn(event.frequencyHz, platform::ClockInstant(event.atSeconds));
        else
            live.ToneOff(platform::ClockInstant(event.atSeconds));
    }
    // The text starts with a mark, at the sending's start.
    const double origin = events.front().atSeconds - rendering::kLeadSeconds;
    const std::vector<std::int16_t> played = platform::ToPcm16(live.Render(
        origin, origin + static_cast<double>(exported.size()) / platform::OfflineToneOutput::kSampleRateHz));
    ASSERT_EQ(played.size(), exported.size());
    EXPECT_TRUE(played == exported) << "the export differs from what Translate > Text plays";
}

// The title tag of a WAV file: the text of its INFO list's INAM chunk.
std::string WavTitle(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::size_t at = bytes.rfind("INAM");
    if (at == std::string::npos || at + 8 > bytes.size())
        return "no title tag";
    const std::string text = bytes.substr(at + 8, static_cast<unsigned char>(bytes[at + 4]));
    return text.substr(0, text.find('\0'));
}

// Only the first 300 lines of the code window are sent, and of each line its first 100 characters; the
// title tag is the document's name, the same as vntlw-render gives a file of that name.
TEST_F(ExportAudioTest, ExportsTheLinesAsSentUnderTheDocumentsName)
{
    const std::string notes = File("notes.txt");
    std::ofstream(notes) << "E\n";
    services.fileDialogs.Choose(notes);
    form.Menus().MenuItem("Open1")->trigger();
    ASSERT_TRUE(services.messageBoxes.Shown().empty());
    // A line of 101 characters, its last a dash, and a dash on line 301: neither is sent.
    QString text = QString(100, QLatin1Char('e')) + QLatin1Char('t');
    for (int line = 2; line <= 300; ++line)
        text += QStringLiteral("\ne");
    text += QStringLiteral("\nt");
    form.Memo1()->setPlainText(text);
    services.messageBoxes.Clear(); // the 300-line warning

    const std::string menuFile = File("notes.wav");
    Export(menuFile);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    EXPECT_EQ(services.fileDialogs.Shown().back().settings.fileName, "notes.wav");

    // The same text, cut by hand, to vntlw-render under the same name in a folder of its own.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cli")));
    const std::string cutFile = File("cli/notes.txt");
    {
        std::ofstream cut(cutFile);
        cut << std::string(100, 'e') << "\n";
        for (int line = 2; line <= 300; ++line)
            cut << "e\n";
    }
    const std::string cliFile = File("cli/notes.wav");
    const std::string command = std::string(VNTL_BINARY_DIR) +
                                "/vntlw-render --wpm 20 --cwpm 20 --tone 700 --no-pause -o '" + cliFile +
                                "' '" + cutFile + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::int16_t> exported = Samples(menuFile);
    ASSERT_FALSE(exported.empty());
    EXPECT_TRUE(Samples(cliFile) == exported)
        << "the export is not the first 300 lines cut to 100 characters";
    EXPECT_EQ(WavTitle(menuFile), "notes.txt");
    EXPECT_EQ(WavTitle(cliFile), "notes.txt");
}

TEST_F(ExportAudioTest, CancelledOrFailedExportsLeaveNoFileAndSayWhyAFailureHappened)
{
    const std::string old = File("old.wav");
    std::ofstream(old) << "old";
    services.progressDialogs.CancelAtUpdate(2);
    Export(old);
    EXPECT_FALSE(services.progressDialogs.IsOpen());
    EXPECT_EQ(services.progressDialogs.Updates().size(), 2u);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());

    Export(File("missing/new.wav"));
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
    const platform::ShownMessage& shown = services.messageBoxes.Shown()[0];
    EXPECT_EQ(shown.kind, platform::MessageKind::Error);
    EXPECT_NE(shown.text.find("missing/new.wav"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("No such file or directory"), std::string::npos) << shown.text;

    std::ifstream in(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.wav"});

    // An empty code window has nothing to export: no dialog opens.
    form.Memo1()->clear();
    services.messageBoxes.Clear();
    const std::size_t dialogs = services.fileDialogs.Shown().size();
    form.Menus().MenuItem("ExportAudio1")->trigger();
    EXPECT_EQ(services.fileDialogs.Shown().size(), dialogs);
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(services.messageBoxes.Shown()[0].kind, platform::MessageKind::Information);
}

} // namespace
