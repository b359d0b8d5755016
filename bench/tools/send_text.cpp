// Sends random practice groups with Translate > Text of the program's main window through the real sound
// output, for the sending benchmark, and writes the keying that the timing model asks for, for
// analyse_keying to compare the recording with. With --keys it instead types keys into the code window
// under Translate > Keyboard and writes the moment of each key press, for analyse_key_latency; with
// --panels it presses the "E" panel of the Custom Selection dialog and writes the moment each press's
// sound is due (200 ms after it), for the same analysis.
//
//   send_text --code 50 --char 50 --seconds 120 --expected FILE
//   send_text --keys 30 --key-times FILE
//   send_text --panels 10 --panel-times FILE
//
// Prints "sending time", "cpu use" (the process's CPU seconds over the wall seconds of the sending,
// audio thread included), the same for the sending thread alone, how far the keying the sender issued
// is from the model, "late events" and "underruns". Runs under
// any Qt platform (offscreen will do).

#include "KeyingFile.h"
#include "ToolOptions.h"

#include "engine/TimingModel.h"
#include "forms/Custom.h"
#include "forms/PanelSounder.h"
#include "forms/VNTLMain.h"
#include "generation/Generator.h"
#include "platform/audio/PortAudioToneOutput.h"
#include "platform/core/Beeper.h"
#include "platform/core/Clock.h"
#include "platform/core/FakeEventPump.h"
#include "platform/core/Help.h"
#include "platform/core/MarkSpaceAnalyser.h"
#include "platform/core/RecordingPrinter.h"
#include "platform/core/RecordingToneOutput.h"
#include "platform/core/ScriptedFileDialogs.h"
#include "platform/core/ScriptedMessageBoxes.h"
#include "platform/core/ScriptedProgressDialogs.h"
#include "platform/core/Shell.h"
#include "platform/core/TeeToneOutput.h"
#include "platform/core/VirtualClock.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/qt/QtEventPump.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options
{
    engine::CodeAttributes attributes;
    double seconds = 120.0;
    std::string expected;
    int keys = 0;
    std::string keyTimes;
    int panels = 0;
    std::string panelTimes;
};

bool Parse(int argc, char** argv, Options& options)
{
    int codeSpeed = 50;
    int charSpeed = 50;
    if (!bench::ParseOptions(argc, argv,
                             {{"--code", &codeSpeed},
                              {"--char", &charSpeed},
                              {"--seconds", &options.seconds},
                              {"--expected", &options.expected},
                              {"--keys", &options.keys},
                              {"--key-times", &options.keyTimes},
                              {"--panels", &options.panels},
                              {"--panel-times", &options.panelTimes}}))
        return false;
    const std::optional<engine::CodeAttributes> attributes = bench::AttributesForSpeeds(codeSpeed, charSpeed);
    if (!attributes)
        return false;
    options.attributes = *attributes;
    if (options.panels > 0)
        return !options.panelTimes.empty();
    return options.keys > 0 ? !options.keyTimes.empty() : !options.expected.empty();
}

/// The services of a main window that plays through output on clock and pump; the rest are fakes, so
/// that nothing waits for a user.
struct WindowServices
{
    WindowServices(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output)
        : services{clock, pump, output, boxes, help, shell, beeper, dialogs, files, printer, progress}
    {}
    platform::ScriptedMessageBoxes boxes;
    platform::RecordingHelp help;
    platform::RecordingShell shell;
    platform::CountingBeeper beeper;
    platform::ScriptedAppearanceDialogs dialogs;
    platform::ScriptedFileDialogs files;
    platform::RecordingPrinter printer;
    platform::ScriptedProgressDialogs progress;
    forms::Services services;
};

/// Sends text with Translate > Text in a main window on a virtual clock: the timing model's keying.
std::vector<platform::KeyingEvent> ModelKeying(const QString& text, const Options& options, double& seconds)
{
    platform::VirtualClock clock;
    platform::FakeEventPump pump(clock);
    platform::RecordingToneOutput model;
    WindowServices window(clock, pump, model);
    forms::AppContext app(window.services);
    app.codeAttributes = options.attributes;
    forms::TMainForm form(app);
    // Shown like the real one: with word wrap on, the lines sent are the lines the window shows.
    form.show();
    QApplication::processEvents();
    form.Memo1()->setPlainText(text);
    form.MenuItem("Text1")->trigger();
    seconds = clock.NowSeconds();
    return model.Events();
}

/// Practice groups, line by line and in the last line group by group, until sending them takes at least
/// the given time (or a whole page, when that is shorter).
QString PracticeText(const Options& options, std::vector<platform::KeyingEvent>& model)
{
    generation::CharacterSelection selection;
    documents::TextLines lines;
    if (!generation::GeneratePracticeText(selection, "Courier", lines, 20'260'101).Generated)
        return {};
    QString text;
    for (int n = 1; n <= 100; ++n) {
        const QString line = QString::fromStdString(lines.Line(n));
        double seconds = 0.0;
        model = ModelKeying(text + line + '\n', options, seconds);
        if (seconds < options.seconds) {
            text += line + '\n';
            continue;
        }
        // This line reaches the time: as few of its groups as do.
        const QStringList groups = line.split(' ');
        for (qsizetype g = 1; g <= groups.size(); ++g) {
            const QString candidate = text + groups.mid(0, g).join(' ') + '\n';
            model = ModelKeying(candidate, options, seconds);
            if (seconds >= options.seconds)
                return candidate;
        }
    }
    return text;
}

/// The largest difference between the lengths of the marks, and of the spaces, of two keyings.
void PrintDeviation(const std::vector<platform::KeyingEvent>& sent,
                    const std::vector<platform::KeyingEvent>& model)
{
    const std::vector<platform::KeyedMark> a = platform::MarksOfKeying(sent);
    const std::vector<platform::KeyedMark> b = platform::MarksOfKeying(model);
    if (a.size() != b.size()) {
        std::printf("sender keying mismatch: %zu marks sent, %zu in the model\n", a.size(), b.size());
        return;
    }
    double marks = 0.0;
    double spaces = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        marks = std::max(
            marks, std::abs((a[i].endSeconds - a[i].startSeconds) - (b[i].endSeconds - b[i].startSeconds)));
        if (i + 1 < a.size())
            spaces = std::max(spaces, std::abs((a[i + 1].startSeconds - a[i].endSeconds) -
                                               (b[i + 1].startSeconds - b[i].endSeconds)));
    }
    std::printf("sender mark length largest deviation: %.4f ms\n", 1000.0 * marks);
    std::printf("sender space length largest deviation: %.4f ms\n", 1000.0 * spaces);
}

int SendText(forms::TMainForm& form, platform::PortAudioToneOutput& output, const platform::Clock& clock,
             const platform::RecordingToneOutput& sent, const Options& options)
{
    std::vector<platform::KeyingEvent> model;
    const QString text = PracticeText(options, model);
    if (text.isEmpty() || !bench::WriteKeying(options.expected, model)) {
        std::fprintf(stderr, "could not make the practice text or write %s\n", options.expected.c_str());
        return 1;
    }
    form.Memo1()->setPlainText(text);
    const double cpuBefore = bench::CpuSeconds();
    const double threadBefore = bench::CpuSeconds(RUSAGE_THREAD);
    const double wallBefore = clock.NowSeconds();
    form.MenuItem("Text1")->trigger();
    const double thread = bench::CpuSeconds(RUSAGE_THREAD) - threadBefore;
    output.Drain(1.0);
    const double cpu = bench::CpuSeconds() - cpuBefore;
    const double wall = clock.NowSeconds() - wallBefore;
    std::printf("sending time: %.1f s\n", wall);
    std::printf("cpu use: %.2f %%\n", 100.0 * cpu / wall);
    std::printf("cpu use of the sending thread: %.2f %%\n", 100.0 * thread / wall);
    // The keying as the sender asked for it, against the model: what the output then makes of it is
    // what the recording shows.
    PrintDeviation(sent.Events(), model);
    return 0;
}

/// Types e into the code window every 0.6 s and notes when each key was pressed.
int TypeKeys(forms::TMainForm& form, platform::PortAudioToneOutput& output, const platform::Clock& clock,
             platform::EventPump& pump, const Options& options)
{
    form.MenuItem("Keyboard1")->trigger();
    std::ofstream times(options.keyTimes);
    times << std::setprecision(17);
    double next = clock.NowSeconds() + 0.5;
    for (int k = 0; k < options.keys; ++k, next += 0.6) {
        while (clock.NowSeconds() < next)
            pump.WaitForEventsUntil(next);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
        times << clock.NowSeconds() << '\n';
        QApplication::sendEvent(form.Memo1(), &press);
    }
    output.Drain(1.0);
    form.CancelBitBtn()->click();
    if (!times) {
        std::fprintf(stderr, "could not write %s\n", options.keyTimes.c_str());
        return 1;
    }
    return 0;
}

/// Presses and releases the "E" panel of the Custom Selection dialog once a second and notes when each
/// press's sound is due.
int PressPanels(forms::TMainForm& form, platform::PortAudioToneOutput& output, const platform::Clock& clock,
                platform::EventPump& pump, const Options& options)
{
    form.StandardCustomSelection1Click();
    auto* panel = form.CustomSelectForm()->findChild<QWidget*>(QStringLiteral("BarEPanel"));
    std::ofstream times(options.panelTimes);
    times << std::setprecision(17);
    const auto waitUntil = [&](double instant) {
        while (clock.NowSeconds() < instant)
            pump.WaitForEventsUntil(instant);
    };
    const auto mouse = [panel](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(3, 3), panel->mapToGlobal(QPointF(3, 3)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
    };
    double next = clock.NowSeconds() + 0.5;
    for (int p = 0; p < options.panels; ++p, next += 1.0) {
        waitUntil(next);
        times << clock.NowSeconds() + forms::PanelSounder::kDelaySeconds << '\n';
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        waitUntil(next + 0.1);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    waitUntil(next);
    output.Drain(1.0);
    if (!times) {
        std::fprintf(stderr, "could not write %s\n", options.panelTimes.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --code WPM --char WPM --seconds S --expected FILE\n"
                     "       %s --keys N --key-times FILE\n"
                     "       %s --panels N --panel-times FILE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    platform::PortAudioToneOutput::Opened opened = platform::PortAudioToneOutput::Open();
    if (!opened.output) {
        std::fprintf(stderr, "no sound output (device \"%s\": %s)\n", opened.device.c_str(),
                     opened.detail.c_str());
        return 1;
    }
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::RecordingToneOutput sent;
    platform::TeeToneOutput tee(*opened.output, sent);
    WindowServices window(clock, pump, tee);
    forms::AppContext context(window.services);
    context.codeAttributes = options.attributes;
    forms::TMainForm form(context);
    form.show();
    QApplication::processEvents();

    const int status = options.panels > 0 ? PressPanels(form, *opened.output, clock, pump, options)
                       : options.keys > 0 ? TypeKeys(form, *opened.output, clock, pump, options)
                                          : SendText(form, *opened.output, clock, sent, options);
    std::printf("late events: %d\n", opened.output->LateEvents());
    std::printf("underruns: %d\n", opened.output->Underruns());
    return status;
}
