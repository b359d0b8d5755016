// The program as main runs it, with the desktop's event loop and clock but scripted message boxes and
// dialogs and a recording tone output, for the tests that run it as a process of its own: its exit
// status and output, the signals that end it, two programs side by side.
//
// Once the message loop runs it prints "ready", then takes commands on standard input, one a line:
//   keyboard TEXT   the code window gets TEXT, then Translate > Keyboard; prints "parked PATH"
//   send TEXT       the code window gets TEXT, then Translate > Text (at the start speed, 3 wpm); prints
//                   "sending" first and "sent" when the sending has returned
//   cancel          the Cancel button; prints "text TEXT" with the code window's text
//   export PATH     the code window gets a text of some 100 minutes at the start speed, then File >
//                   Export Audio to PATH under the real progress dialog; prints "exporting" first and
//                   "exported" when the command has returned
//   close           the window's close button
// Message boxes are answered OK, or No for "Save text?".

#include "documents/TextFile.h"
#include "forms/MainMenus.h"
#include "platform/core/Clock.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtProgressDialogs.h"
#include "platform/qt/TerminationSignals.h"
#include "startup/StartupSequence.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <iostream>
#include <string>

#include <unistd.h>

namespace {

/// Message boxes that say No to "Save text?" and OK to everything else.
class NoToSaveText final : public platform::MessageBoxes
{
public:
    platform::MessageResult Show(platform::MessageKind, platform::MessageButtons buttons, int,
                                 const std::string&) override
    {
        return buttons == platform::MessageButtons::YesNoCancel ? platform::MessageResult::No
                                                                : platform::MessageResult::Ok;
    }
};

/// The fakes, but for a real clock and event loop and boxes that need no script.
struct ScriptedServices
{
    testing_support::FakeServices fakes;
    platform::SteadyClock clock;
    platform::QtEventPump eventPump{clock};
    NoToSaveText messageBoxes;
    platform::QtProgressDialogs progressDialogs;

    [[nodiscard]] forms::Services Services()
    {
        return fakes.ServicesWith(clock, eventPump, fakes.toneOutput, messageBoxes, &progressDialogs);
    }
};

void Say(const std::string& line)
{
    std::cout << line << std::endl;
}

void Obey(startup::StartupSequence& program, ScriptedServices& services, const std::string& line)
{
    forms::TMainForm* form = program.MainForm();
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const QString text =
        space == std::string::npos ? QString() : QString::fromStdString(line.substr(space + 1));
    if (command == "keyboard") {
        form->Memo1()->setPlainText(text);
        form->Menus().MenuItem("Keyboard1")->trigger();
        Say("parked " + form->Documents().ParkedTextPath());
    } else if (command == "send") {
        form->Memo1()->setPlainText(text);
        Say("sending");
        form->Menus().MenuItem("Text1")->trigger();
        Say("sent");
    } else if (command == "cancel") {
        form->CancelBitBtn()->click();
        Say("text " + form->Memo1()->toPlainText().toStdString());
    } else if (command == "export") {
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS");
        form->Memo1()->setPlainText(lines.join('\n'));
        services.fakes.fileDialogs.Choose(text.toStdString());
        Say("exporting");
        form->Menus().MenuItem("ExportAudio1")->trigger();
        Say("exported");
    } else if (command == "close") {
        form->close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    int endingSignal = 0;
    documents::IgnoreFileSizeSignal();
    {
        QApplication app(argc, argv);
        ScriptedServices services;
        startup::StartupSequence program(services.Services(),
                                         startup::StartupSettings::FromApplication(argc, argv));
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        std::string pending;
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char bytes[256];
            const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0) {
                input.setEnabled(false);
                return;
            }
            pending.append(bytes, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                Obey(program, services, line);
            }
        });
        // Posted before start-up: it runs once a loop runs, the main loop when no title window shows.
        QTimer::singleShot(0, [] { Say("ready"); });
        status = program.Run();
        endingSignal = program.EndingSignal();
    }
    if (endingSignal != 0)
        platform::EndBySignal(endingSignal);
    return status;
}
