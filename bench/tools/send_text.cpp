// Sends random practice groups with Translate > Text of the program's main window through the real sound
// output, for the sending benchmark, and writes the keying that the timing model asks for, for
// analyse_keying to compare the recording with. With --keys it instead types keys into the code window
// under Translate > Keyboard and writes the moment of each key press, for analyse_key_latency; with
// --panels it presses the "E" panel of the Custom Selection dialog and writes the moment each press's
// sound is due (200 ms after it), for the same analysis.
//
//   send_text --code 50 --char 50 --seconds 120 --expected FILE
//   send_text --keys 30 --key-times FILE
//   send_text --code 20 --char 20 --type-ahead TEXT --expected FILE
//   send_text --code 50 --char 50 --seconds 20 --expected FILE --echoes FILE [--pause-at 8]
//   send_text --code 50 --char 50 --seconds 90 --expected FILE --pauses 30 [--pause-seed N]
//   send_text --idle 30 | --keyboard-wait 30
//   send_text --stall-server PID
//   send_text --print-now
//   send_text --button-centres
//
// --button-centres prints where the centres of the main window's Pause and Start buttons are, from the
// top-left corner of its client area ("PauseBitBtn X Y"), for clicking them in the real program on the
// same display.
// --echoes writes the moment of each echo into the code window, in the model and in the real sending,
// and of the end, for analyse_echo; --pause-at clicks Pause in a mark heard after so many seconds and
// Start 2 s later, notes both, and prints the longest time the window's thread was blocked; --pauses
// clicks Pause at so many random moments (0.3 to 3 s of sending apart, seeded) and Start 0.6 to 1.5 s
// after each, for analyse_pauses. --idle and
// --keyboard-wait print the CPU use while the program waits. --type-ahead types the keys of TEXT under
// Translate > Keyboard, the first alone and the rest 10 ms apart while it sounds (keys typed ahead), and
// writes the keying that the same keys give on a virtual clock.
//   send_text --panels 10 --panel-times FILE
//
// Prints "sending time", "cpu use" (the process's CPU seconds over the wall seconds of the sending,
// audio thread included), the same for the sending thread alone, how far the keying the sender issued
// is from the model, and "underruns". Runs under
// any Qt platform (offscreen will do).

#include "KeyingFile.h"
#include "OpenOutput.h"
#include "ToolOptions.h"
#include "WindowServices.h"

#include "engine/TimingModel.h"
#include "forms/Custom.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/VNTLMain.h"
#include "generation/Generator.h"
#include "models/PanelSounder.h"
#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Beeper.h"
#include "platform/core/Clock.h"
#include "platform/core/Help.h"
#include "platform/core/Shell.h"
#include "platform/core/TeeToneOutput.h"
#include "platform/core/VirtualClock.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/RecordingToneOutput.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedProgressDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <optional>
#include <random>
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
    std::string echoes;    ///< where to write the moments of the echoes (model and real)
    double pauseAt = -1.0; ///< seconds into the sending: Pause in the next mark heard, then Start
    double pauseSeconds = 2.0;
    int pauses = 0; ///< Pause and Start this often at random moments of the sending
    int pauseSeed = 20270102;
    double idleSeconds = 0.0;         ///< instead of sending: the main window open, idle, for so long
    double keyboardWaitSeconds = 0.0; ///< instead: Translate > Keyboard waiting for keys for so long
    int stallServer = 0;              ///< instead: stop this sound server mid-text, then let it go on
    int panels = 0;
    std::string panelTimes;
    std::string typeAhead; ///< instead: these keys typed ahead under Translate > Keyboard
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
                              {"--echoes", &options.echoes},
                              {"--pause-at", &options.pauseAt},
                              {"--pauses", &options.pauses},
                              {"--pause-seed", &options.pauseSeed},
                              {"--idle", &options.idleSeconds},
                              {"--keyboard-wait", &options.keyboardWaitSeconds},
                              {"--stall-server", &options.stallServer},
                              {"--panels", &options.panels},
                              {"--panel-times", &options.panelTimes},
                              {"--type-ahead", &options.typeAhead}}))
        return false;
    const std::optional<engine::CodeAttributes> attributes = bench::AttributesForSpeeds(codeSpeed, charSpeed);
    if (!attributes)
        return false;
    options.attributes = *attributes;
    if (options.panels > 0)
        return !options.panelTimes.empty();
    if (options.idleSeconds > 0.0 || options.keyboardWaitSeconds > 0.0 || options.stallServer > 0)
        return true;
    if (!options.typeAhead.empty())
        return !options.expected.empty();
    return options.keys > 0 ? !options.keyTimes.empty() : !options.expected.empty();
}

/// Notes the clock's time of every change of the code window's text while a sending fills it.
class EchoLog
{
public:
    EchoLog(QPlainTextEdit& memo, const platform::Clock& clock)
    {
        QObject::connect(memo.document(), &QTextDocument::contentsChange, &memo,
                         [this, &clock](int, int, int added) {
                             if (added > 0)
                                 times.push_back(clock.NowSeconds());
                         });
    }
    std::vector<double> times;
};

/// Types keys into the code window of a main window under Translate > Keyboard: the first one now, each
/// of the others 10 ms after the one before, while the first still sounds. Returns when all have sounded.
void TypeAhead(forms::TMainForm& form, const std::string& keys, platform::EventPump& pump,
               const platform::Clock& clock)
{
    auto press = [&form](char key) {
        const QString text = QString(QChar::fromLatin1(key));
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(form.Memo1(), &event);
    };
    form.Menus().MenuItem("Keyboard1")->trigger();
    const double start = clock.NowSeconds();
    for (std::size_t i = 1; i < keys.size(); ++i)
        pump.CallAt(start + 0.010 * static_cast<double>(i), [press, key = keys[i]] { press(key); });
    press(keys.front());
}

/// A main window shown on a virtual clock, playing into a recording: where the timing model is worked out.
struct ModelWindow
{
    explicit ModelWindow(const Options& options)
    {
        app.codeAttributes = options.attributes;
        form = std::make_unique<forms::TMainForm>(app);
        // Shown like the real one: with word wrap on, the lines sent are the lines the window shows.
        form->show();
        QApplication::processEvents();
    }
    platform::VirtualClock clock;
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput model;
    bench::WindowServices window{clock, pump, model};
    forms::AppContext app{window.services};
    std::unique_ptr<forms::TMainForm> form;
};

/// The model's keying with its instants counted from start, the moment its sending began.
std::vector<platform::KeyingEvent> FromStart(std::vector<platform::KeyingEvent> events, double start)
{
    for (platform::KeyingEvent& event : events)
        event.atSeconds -= start;
    return events;
}

/// The keying of keys typed ahead (TypeAhead): the timing model's.
std::vector<platform::KeyingEvent> ModelTypeAhead(const Options& options)
{
    ModelWindow model(options);
    const double start = model.clock.NowSeconds();
    TypeAhead(*model.form, options.typeAhead, model.pump, model.clock);
    return FromStart(model.model.Events(), start);
}

/// Sends text with Translate > Text in a main window on a virtual clock: the timing model's keying, its
/// echoes and its length, all in seconds from the start of the sending.
std::vector<platform::KeyingEvent> ModelKeying(const QString& text, const Options& options, double& seconds,
                                               std::vector<double>* echoes = nullptr)
{
    ModelWindow model(options);
    forms::TMainForm& form = *model.form;
    const platform::VirtualClock& clock = model.clock;
    const double start = clock.NowSeconds();
    form.Memo1()->setPlainText(text);
    EchoLog log(*form.Memo1(), clock);
    form.Menus().MenuItem("Text1")->trigger();
    seconds = clock.NowSeconds() - start;
    if (echoes != nullptr) {
        *echoes = log.times;
        for (double& echo : *echoes)
            echo -= start;
    }
    return FromStart(model.model.Events(), start);
}

/// Practice groups, line by line and in the last line group by group, until sending them takes at least
/// the given time (or a whole page, when that is shorter).
QString PracticeText(const Options& options, std::vector<platform::KeyingEvent>& model)
{
    generation::CharacterSelection selection;
    const generation::GenerationResult page =
        generation::GeneratePracticeText(selection, "Courier", 20'260'101);
    if (!page.Generated)
        return {};
    QString text;
    for (const std::string& pageLine : page.Lines) {
        const QString line = QString::fromStdString(pageLine);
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

/// Measures the longest time the window's thread did not get to its event loop: a timer that should
/// fire every 20 ms, and the largest lateness it saw. Runs only in the runs that measure no CPU.
class BlockProbe
{
public:
    explicit BlockProbe(const platform::Clock& clock) : m_clock(clock)
    {
        m_last = clock.NowSeconds();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = m_clock.NowSeconds();
            longest = std::max(longest, now - m_last - 0.020);
            m_last = now;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(20);
    }
    double longest = 0.0;

private:
    const platform::Clock& m_clock;
    QTimer m_timer;
    double m_last;
};

/// Clicks Pause once the sending has run for options.pauseAt seconds and a mark of at least 50 ms is
/// heard 10 ms into it, and Start options.pauseSeconds later; notes both clicks.
void SchedulePause(forms::TMainForm& form, const platform::ToneOutput& output, const platform::Clock& clock,
                   const std::vector<platform::KeyingEvent>& model, const Options& options, double start,
                   std::ofstream& echoes)
{
    auto* poll = new QTimer(&form);
    poll->setTimerType(Qt::PreciseTimer);
    QObject::connect(
        poll, &QTimer::timeout, &form, [&form, &output, &clock, &model, &options, &echoes, poll] {
            const double now = clock.NowSeconds();
            const double heard = output.HeardPieceSeconds(platform::ClockInstant(now)).seconds;
            for (std::size_t i = 0; i + 1 < model.size(); ++i) {
                const bool inside = model[i].on && !model[i + 1].on &&
                                    model[i + 1].atSeconds - model[i].atSeconds >= 0.05 &&
                                    heard >= model[i].atSeconds + 0.010 && heard < model[i].atSeconds + 0.015;
                if (!inside)
                    continue;
                poll->stop();
                echoes << "pause " << clock.NowSeconds() << ' ' << heard << '\n';
                QTimer::singleShot(static_cast<int>(options.pauseSeconds * 1000.0), &form,
                                   [&form, &clock, &echoes] {
                                       echoes << "start " << clock.NowSeconds() << '\n';
                                       form.StartBitBtn()->click();
                                   });
                form.PauseBitBtn()->click();
                return;
            }
        });
    QTimer::singleShot(static_cast<int>((options.pauseAt - (clock.NowSeconds() - start)) * 1000.0), &form,
                       [poll] { poll->start(1); });
}

/// Clicks Pause options.pauses times at random moments of the sending, each after 0.3 to 3 s of sound,
/// and Start 0.6 to 1.5 s after each Pause; the same moments for the same seed. The pauses are longer than
/// any gap of the text, so that the analysis can tell where one came.
void SchedulePauses(forms::TMainForm& form, const Options& options)
{
    auto random = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(options.pauseSeed));
    auto left = std::make_shared<int>(options.pauses);
    auto next = std::make_shared<std::function<void()>>();
    auto ms = [random](double low, double high) {
        return static_cast<int>(
            std::lround(1000.0 * std::uniform_real_distribution<double>(low, high)(*random)));
    };
    *next = [&form, left, next, ms] {
        if ((*left)-- <= 0)
            return;
        QTimer::singleShot(ms(0.3, 3.0), Qt::PreciseTimer, &form, [&form, next, ms] {
            QTimer::singleShot(ms(0.6, 1.5), Qt::PreciseTimer, &form, [&form, next] {
                form.StartBitBtn()->click();
                (*next)();
            });
            form.PauseBitBtn()->click();
        });
    };
    // The chain holds itself until the window goes.
    QObject::connect(&form, &QObject::destroyed, [next] { *next = nullptr; });
    (*next)();
}

int SendText(forms::TMainForm& form, platform::StreamToneOutput& output, const platform::Clock& clock,
             const platform::RecordingToneOutput& sent, const Options& options)
{
    std::vector<platform::KeyingEvent> model;
    QString text = PracticeText(options, model);
    std::vector<double> modelEchoes;
    double modelSeconds = 0.0;
    model = ModelKeying(text, options, modelSeconds, &modelEchoes);
    if (text.isEmpty() || !bench::WriteKeying(options.expected, model)) {
        std::fprintf(stderr, "could not make the practice text or write %s\n", options.expected.c_str());
        return 1;
    }
    std::ofstream echoes;
    if (!options.echoes.empty()) {
        echoes.open(options.echoes);
        echoes << std::setprecision(17);
    }
    form.Memo1()->setPlainText(text);
    EchoLog log(*form.Memo1(), clock);
    std::optional<BlockProbe> probe;
    if (options.pauseAt >= 0.0)
        probe.emplace(clock);
    const double cpuBefore = bench::CpuSeconds();
    const double threadBefore = bench::CpuSeconds(RUSAGE_THREAD);
    const double wallBefore = clock.NowSeconds();
    if (options.pauseAt >= 0.0)
        SchedulePause(form, output, clock, model, options, wallBefore, echoes);
    if (options.pauses > 0)
        SchedulePauses(form, options);
    form.Menus().MenuItem("Text1")->trigger();
    const double ended = clock.NowSeconds();
    const double thread = bench::CpuSeconds(RUSAGE_THREAD) - threadBefore;
    if (echoes.is_open()) {
        echoes << "click " << wallBefore << '\n';
        for (std::size_t i = 0; i < log.times.size() && i < modelEchoes.size(); ++i)
            echoes << "echo " << modelEchoes[i] << ' ' << log.times[i] << '\n';
        echoes << "end " << modelSeconds << ' ' << ended << '\n';
    }
    if (probe)
        std::printf("longest block of the window's thread: %.1f ms\n", 1000.0 * probe->longest);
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

/// The CPU use of the whole program while it waits: idle with the main window open, or in Translate >
/// Keyboard with no key typed.
int Wait(forms::TMainForm& form, const platform::Clock& clock, platform::EventPump& pump,
         const Options& options)
{
    const bool keyboard = options.keyboardWaitSeconds > 0.0;
    if (keyboard)
        form.Menus().MenuItem("Keyboard1")->trigger();
    const double seconds = keyboard ? options.keyboardWaitSeconds : options.idleSeconds;
    // Settled first: whatever the start left to do is not waiting.
    const double settle = clock.NowSeconds() + 3.0;
    while (clock.NowSeconds() < settle)
        pump.WaitForEventsUntil(settle);
    const double cpuBefore = bench::CpuSeconds();
    const double start = clock.NowSeconds();
    const double end = start + seconds;
    while (clock.NowSeconds() < end)
        pump.WaitForEventsUntil(end);
    const double cpu = bench::CpuSeconds() - cpuBefore;
    std::printf("%s: %.2f %%\n", keyboard ? "cpu use while Translate > Keyboard waits" : "cpu use while idle",
                100.0 * cpu / (clock.NowSeconds() - start));
    if (keyboard)
        form.CancelBitBtn()->click();
    return 0;
}

/// Sends a text and stops the sound server (SIGSTOP) 3 s into it; Pause at 5 s, Start at 6 s, the server
/// goes on (SIGCONT) at 8 s; once the text has ended, a second text is sent. Prints the longest block of
/// the window's thread, how often the program said that sound had stopped, and whether the second text
/// sounded.
int StallServer(forms::TMainForm& form, platform::StreamToneOutput& output, const platform::Clock& clock,
                const Options& options)
{
    form.Memo1()->setPlainText(QStringLiteral("PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS"));
    const pid_t server = options.stallServer;
    BlockProbe probe(clock);
    QTimer::singleShot(3000, &form, [server] { ::kill(server, SIGSTOP); });
    QTimer::singleShot(5000, &form, [&form] { form.PauseBitBtn()->click(); });
    QTimer::singleShot(6000, &form, [&form] { form.StartBitBtn()->click(); });
    QTimer::singleShot(8000, &form, [server] { ::kill(server, SIGCONT); });
    const double start = clock.NowSeconds();
    form.Menus().MenuItem("Text1")->trigger();
    const double first = clock.NowSeconds() - start;
    const auto messages = form.findChildren<QWidget*>(QStringLiteral("SoundMessage")).size();
    ::kill(server, SIGCONT);
    form.CancelBitBtn()->click();
    form.Memo1()->setPlainText(QStringLiteral("EEEEE"));
    bool sounded = false;
    QTimer::singleShot(300, &form, [&] { sounded = output.PieceSounds(); });
    form.Menus().MenuItem("Text1")->trigger();
    std::printf("text sent with the server stopped for 5 s: %.1f s\n", first);
    std::printf("longest block of the window's thread with the server stopped: %.1f ms\n",
                1000.0 * probe.longest);
    std::printf("sound stopped messages: %lld\n", static_cast<long long>(messages));
    std::printf("next text sounds once the server is back: %s\n", sounded ? "yes" : "no");
    return messages == 1 && sounded ? 0 : 1;
}

/// Types e into the code window every 0.6 s and notes when each key was pressed.
int TypeKeys(forms::TMainForm& form, platform::StreamToneOutput& output, const platform::Clock& clock,
             platform::EventPump& pump, const Options& options)
{
    form.Menus().MenuItem("Keyboard1")->trigger();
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

/// Types the keys of --type-ahead ahead of their sound, and writes the model's keying for them.
int TypeKeysAhead(forms::TMainForm& form, platform::StreamToneOutput& output, const platform::Clock& clock,
                  platform::EventPump& pump, const Options& options)
{
    if (!bench::WriteKeying(options.expected, ModelTypeAhead(options))) {
        std::fprintf(stderr, "could not write %s\n", options.expected.c_str());
        return 1;
    }
    const double cpuBefore = bench::CpuSeconds();
    const double start = clock.NowSeconds();
    TypeAhead(form, options.typeAhead, pump, clock);
    const bool drained = output.Drain(3.0);
    const double wall = clock.NowSeconds() - start;
    std::printf("sending time: %.1f s\n", wall);
    std::printf("cpu use: %.2f %%\n", 100.0 * (bench::CpuSeconds() - cpuBefore) / wall);
    form.CancelBitBtn()->click();
    return drained ? 0 : 1;
}

/// Presses and releases the "E" panel of the Custom Selection dialog once a second and notes when each
/// press's sound is due.
int PressPanels(forms::TMainForm& form, platform::StreamToneOutput& output, const platform::Clock& clock,
                platform::EventPump& pump, const Options& options)
{
    form.Dialogs().StandardCustomSelection1Click();
    auto* panel = form.Dialogs().CustomSelectForm()->findChild<QWidget*>(QStringLiteral("BarEPanel"));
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

int PrintButtonCentres(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::RecordingToneOutput silent;
    bench::WindowServices window(clock, pump, silent);
    forms::AppContext context(window.services);
    forms::TMainForm form(context);
    form.show();
    QApplication::processEvents();
    for (const QPushButton* button : {form.PauseBitBtn(), form.StartBitBtn()}) {
        const QPoint centre = button->mapTo(&form, button->rect().center());
        std::printf("%s %d %d\n", button->objectName().toLatin1().constData(), centre.x(), centre.y());
    }
    return 0;
}

int main(int argc, char** argv)
{
    // For a script that starts the program next: the steady clock's reading now.
    if (argc == 2 && std::string(argv[1]) == "--print-now") {
        std::printf("%.9f\n", platform::SteadyClock().NowSeconds());
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--button-centres")
        return PrintButtonCentres(argc, argv);
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --code WPM --char WPM --seconds S --expected FILE\n"
                     "       %s --keys N --key-times FILE\n"
                     "       %s --type-ahead TEXT --expected FILE\n"
                     "       %s --panels N --panel-times FILE\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::unique_ptr<platform::StreamToneOutput> output = bench::OpenOutput();
    if (!output)
        return 1;
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::RecordingToneOutput sent;
    platform::TeeToneOutput tee(*output, sent);
    bench::WindowServices window(clock, pump, tee);
    forms::AppContext context(window.services);
    context.codeAttributes = options.attributes;
    forms::TMainForm form(context);
    form.show();
    QApplication::processEvents();

    int status = 0;
    if (options.panels > 0)
        status = PressPanels(form, *output, clock, pump, options);
    else if (options.stallServer > 0)
        status = StallServer(form, *output, clock, options);
    else if (options.idleSeconds > 0.0 || options.keyboardWaitSeconds > 0.0)
        status = Wait(form, clock, pump, options);
    else if (options.keys > 0)
        status = TypeKeys(form, *output, clock, pump, options);
    else if (!options.typeAhead.empty())
        status = TypeKeysAhead(form, *output, clock, pump, options);
    else
        status = SendText(form, *output, clock, sent, options);
    std::printf("underruns: %d\n", output->Underruns());
    return status;
}
