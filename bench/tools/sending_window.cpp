// The main window with its Sending Exercise open and keying started, played through the real sound
// output, for bench/keying.sh to key from outside through the X server. The exercise takes a straight key
// on the keyboard's Left Ctrl at 20 wpm; the program ends after --seconds.
//
//   sending_window --seconds S

#include "OpenOutput.h"
#include "ToolOptions.h"
#include "WindowServices.h"

#include "forms/SendingForm.h"
#include "forms/VNTLMain.h"
#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/qt/QtEventPump.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    double seconds = 0;
    if (!bench::ParseOptions(argc, argv, {{"--seconds", &seconds}}) || seconds <= 0) {
        std::fprintf(stderr, "usage: %s --seconds S\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::unique_ptr<platform::StreamToneOutput> output = bench::OpenOutput();
    if (!output)
        return 1;
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    bench::WindowServices window(clock, pump, *output);
    forms::AppContext context(window.services);
    forms::TMainForm form(context);
    form.show();
    form.SendingExercise1Click();
    forms::TSendingForm& exercise = *form.SendingForm();
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Keyboard;
    settings.Keyer = {keying::KeyerMode::StraightKey, 20};
    exercise.SetSettings(settings);
    exercise.StartBitBtnClick();
    exercise.activateWindow();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    return app.exec();
}
