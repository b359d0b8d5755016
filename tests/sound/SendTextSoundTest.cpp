// Translate > Text through the real sound output and the sound server: the recording of the server's
// monitor must spell the text, every mark and space within a millisecond of the timing model.

#include "engine/CodeTables.h"
#include "engine/TimingModel.h"
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/qt/QtEventPump.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRateHz = 48000.0;

/// The server's monitor recorded by parec, as the tests of real sound do it.
class MonitorRecording
{
public:
    bool Start()
    {
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_parec.readAllStandardOutput(); });
        m_parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                                "--latency-msec=10", "--raw"});
        if (!m_parec.waitForStarted(5000))
            return false;
        // Recording for real before anything plays.
        return WaitFor([this] { return m_bytes.size() >= 2 * 4800; }, 5000);
    }
    /// Records a little longer, so that the last mark's fall is in, and stops.
    std::vector<std::int16_t> Stop(int tailMs)
    {
        const qsizetype wanted = m_bytes.size() + 2 * static_cast<qsizetype>(tailMs * kSampleRateHz / 1000.0);
        WaitFor([&] { return m_bytes.size() >= wanted; }, tailMs + 5000);
        m_parec.terminate();
        m_parec.waitForFinished(5000);
        m_bytes += m_parec.readAllStandardOutput();
        std::vector<std::int16_t> samples(static_cast<std::size_t>(m_bytes.size() / 2));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(m_bytes[2 * i]) |
                                                   (static_cast<unsigned char>(m_bytes[2 * i + 1]) << 8));
        return samples;
    }

private:
    template <typename Condition> static bool WaitFor(Condition done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done();
    }

    QProcess m_parec;
    QByteArray m_bytes;
};

/// The marks and spaces that the timing model asks for when text is sent as one line (milliseconds):
/// each element is followed by its pause after, each character by a character gap, each space and the
/// line end by a word gap. The silence after the last mark is not part of it.
struct ModelKeying
{
    std::vector<double> marks;
    std::vector<double> spaces;
};

ModelKeying KeyingOf(const std::string& text, const engine::CodeAttributes& a)
{
    ModelKeying model;
    double silence = 0.0;
    for (const char c : text) {
        if (c == ' ') {
            silence += a.PauseBetweenWords;
            continue;
        }
        for (const char element :
             engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements) {
            if (!model.marks.empty())
                model.spaces.push_back(silence);
            model.marks.push_back(element == '.' ? a.DurationOfDots : a.DurationOfDashes);
            silence = a.PauseAfterDotsDashes;
        }
        silence += a.PauseBetweenCharacters;
    }
    return model;
}

/// Reads the recording back as text: marks longer than two dots are dashes, spaces longer than two
/// pauses after end a character, spaces longer than the character gap plus half a word gap end a word.
std::string Spell(const std::vector<platform::Mark>& marks, const engine::CodeAttributes& a)
{
    std::map<std::string, char> letters;
    for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        letters[std::string(
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements)] = c;
    std::string text;
    std::string sign;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double markMs = (marks[i].endSeconds - marks[i].startSeconds) * 1000.0;
        sign += markMs > 2.0 * a.DurationOfDots ? '-' : '.';
        const bool last = i + 1 == marks.size();
        const double spaceMs = last ? 1e9 : (marks[i + 1].startSeconds - marks[i].endSeconds) * 1000.0;
        if (spaceMs <= 2.0 * a.PauseAfterDotsDashes)
            continue;
        text += letters.count(sign) ? letters[sign] : '?';
        sign.clear();
        if (!last && spaceMs > a.PauseAfterDotsDashes + a.PauseBetweenCharacters + a.PauseBetweenWords / 2.0)
            text += ' ';
    }
    return text;
}

TEST(SendTextSound, TranslateTextAt20WpmSoundsTheTextWithTheModelsLengths)
{
    if (std::getenv("PULSE_SERVER") == nullptr)
        GTEST_SKIP() << "no sound server (make test starts one)";
    platform::StreamToneOutput::Opened opened = platform::StreamToneOutput::Open();
    ASSERT_NE(opened.output, nullptr) << "no sound output: " << opened.detail;

    testing_support::FakeServices fakes;
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    const forms::Services services = fakes.ServicesWith(clock, pump, *opened.output, fakes.messageBoxes);
    forms::AppContext app(services);
    engine::Update_Code_Attributes(app.codeAttributes, 20, 20);
    app.codeAttributes.CodeSpeed = 20;
    app.codeAttributes.CharSpeed = 20;
    forms::TMainForm form(app);
    form.show();
    const std::string text = "PARIS 73";
    form.Memo1()->setPlainText(QString::fromStdString(text));

    MonitorRecording recording;
    ASSERT_TRUE(recording.Start()) << "parec does not record the sound server's monitor";
    form.Menus().MenuItem("Text1")->trigger();
    ASSERT_TRUE(opened.output->Drain(2.0));
    const std::vector<std::int16_t> samples = recording.Stop(300);

    const std::vector<platform::Mark> found = platform::FindMarks(samples, kSampleRateHz);
    EXPECT_EQ(Spell(found, app.codeAttributes), text);
    const ModelKeying model = KeyingOf(text, app.codeAttributes);
    ASSERT_EQ(found.size(), model.marks.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        EXPECT_NEAR((found[i].endSeconds - found[i].startSeconds) * 1000.0, model.marks[i], 1.0);
        if (i + 1 < found.size()) {
            EXPECT_NEAR((found[i + 1].startSeconds - found[i].endSeconds) * 1000.0, model.spaces[i], 1.0);
        }
    }
    EXPECT_EQ(opened.output->Underruns(), 0);
}

} // namespace
