/*
 * Runs the title window in its own event loop and checks the two ways it closes, by its timer and
 * by a mouse press, then checks its texts. Since exec blocks, whatever must happen while the
 * window is up is queued on a timer before exec is called. Tests that are not about the timer give
 * it an hour, so that it cannot be what closes the window.
 */
#include "forms/Titleunt.h"
#include "forms/Abtunit.h"
#include "rendering/TextRenderer.h"
#include "vntl/Version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Fails the test, instead of hanging it, when the window does not close by itself.
void GuardAgainstHanging(forms::TTitleForm& title)
{
    // The window is the timer's context object, so the callback is dropped if the window is
    // destroyed first. ADD_FAILURE does not return, so close is still reached and exec ends.
    QTimer::singleShot(10s, &title, [&title] {
        ADD_FAILURE() << "the title window did not close";
        title.close();
    });
}

TEST(TitleFormTest, ClosesWhenItsTimeIsUp)
{
    forms::TTitleForm title(30ms);
    EXPECT_TRUE(title.HiTime1().isActive());
    EXPECT_EQ(title.HiTime1().interval(), 30);
    GuardAgainstHanging(title);
    title.exec();
    EXPECT_FALSE(title.isVisible());
    EXPECT_FALSE(title.HiTime1().isActive()) << "the timer stops with the window";
}

TEST(TitleFormTest, ShowsFor8SecondsByDefault)
{
    forms::TTitleForm title;
    // The interval is read without running the window, so the test does not wait eight seconds.
    EXPECT_EQ(title.HiTime1().interval(), 8000);
    EXPECT_TRUE(title.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(TitleFormTest, ClickOnAnyPanelOrLabelClosesIt)
{
    for (const char* name : {"Label1", "Label6", "Label7", "Panel1", "Panel2"}) {
        SCOPED_TRACE(name);
        forms::TTitleForm title(1h);
        GuardAgainstHanging(title);
        // A zero timer fires once exec has its loop running. A failed ASSERT leaves just this
        // lambda; the guard then closes the window.
        QTimer::singleShot(0, &title, [&title, name] {
            auto* target = title.findChild<QWidget*>(name);
            ASSERT_NE(target, nullptr);
            const QPointF at(2, 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        });
        QElapsedTimer clock;
        clock.start();
        title.exec();
        EXPECT_FALSE(title.isVisible());
        // Five seconds is below the guard's ten, so a close by the guard fails here as well.
        EXPECT_LT(clock.elapsed(), 5000);
    }
}

TEST(TitleFormTest, NameAndVersionShowWhole)
{
    const forms::TAboutForm about;
    EXPECT_EQ(about.findChild<QLabel*>("Label8")->text(), QStringLiteral("Version ") + vntl::kVersion);

    forms::TTitleForm title(1h);
    title.show();
    // Lets pending show and layout events take effect before label sizes are measured.
    QApplication::processEvents();
    EXPECT_EQ(title.findChild<QLabel*>("Label6")->text(), "Vantrel");
    // The version is the project's, as the tags and vntlw-render --version give it.
    EXPECT_EQ(title.findChild<QLabel*>("Label1")->text(), QStringLiteral("Version ") + vntl::kVersion);
    EXPECT_EQ(rendering::SoftwareName(), std::string("Vantrel ") + vntl::kVersion);
    for (const char* name : {"Label1", "Label6", "Label7"}) {
        const auto* label = title.findChild<QLabel*>(name);
        // Measured with the label's own font: text wider or higher than the label would be cut
        // off.
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << name;
        EXPECT_LE(metrics.height(), label->height()) << name;
    }
}

} // namespace
