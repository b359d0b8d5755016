#include "startup/StartupSequence.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(StartupSequenceTest, WithParametersTheMainWindowComesAtOnceWithoutTitleWindow)
{
    for (const QStringList& parameters : {QStringList{"notes.txt"}, QStringList{"/H"}}) {
        SCOPED_TRACE(parameters.join(' ').toStdString());
        testing_support::FakeServices services;
        startup::StartupSequence program(services.Services(), {parameters, 1h, false});
        program.Start();
        EXPECT_EQ(program.TitleForm(), nullptr);
        ASSERT_NE(program.MainForm(), nullptr);
        EXPECT_TRUE(program.MainForm()->isVisible());
        EXPECT_EQ(QApplication::applicationName(), "Vantrel");
        EXPECT_EQ(services.help.HelpFile(), "vntlw.hlp");
        program.MainForm()->close();
    }
}

TEST(StartupSequenceTest, WithoutParametersTheTitleWindowComesFirst)
{
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{}, 50ms, false});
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

TEST(StartupSequenceTest, ClosingTheMainWindowEndsTheMessageLoopWithCodeZero)
{
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{"notes.txt"}, 1h, false});
    QTimer::singleShot(0, [&] { program.MainForm()->close(); });
    EXPECT_EQ(program.Run(), 0);
}

} // namespace
