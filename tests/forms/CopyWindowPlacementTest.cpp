#include "forms/CopyWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The main window's button bar and code window at the places its layout gives them inside a 620 x 480
// main window whose outer top-left corner is at `at`.
forms::CopyWindowSurroundings AroundMainAt(QRect screen, QPoint at)
{
    const QRect main(at, QSize(620, 480));
    return {screen, main, QRect(at + QPoint(20, 368), QSize(580, 36)),
            QRect(at + QPoint(28, 75), QSize(564, 290))};
}

TEST(PlaceCopyWindow, KeepsClearOfTheButtonBarBelowBesideOrOverTheCodeWindow)
{
    const QSize copy(618, 449);
    const QRect fullHd(0, 0, 1920, 1080);
    struct Case
    {
        const char* name;
        QRect screen;
        QPoint main;
        QPoint copyAt; // where the copy window is before it opens
        QRect expected;
    };
    const Case kCases[] = {
        {"room below", fullHd, {600, 100}, {651, 315}, {QPoint(600, 580), copy}},
        {"below, moved left to stay on the screen",
         fullHd,
         {1400, 100},
         {1401, 115},
         {QPoint(1302, 580), copy}},
        {"no room below: to the right, top with the main window",
         fullHd,
         {100, 400},
         {400, 500},
         {QPoint(720, 400), copy}},
        {"to the right, moved up to stay on the screen",
         {0, 0, 1920, 900},
         {100, 500},
         {400, 600},
         {QPoint(720, 451), copy}},
        {"no room below or right: to the left", fullHd, {1250, 400}, {1300, 500}, {QPoint(632, 400), copy}},
        {"no room around: over the code window, lower edge on the bar",
         {0, 0, 1280, 1024},
         {330, 272},
         {331, 287},
         {QRect(QPoint(330, 640 - 449), copy)}},
        {"over the code window, shortened to the room above the bar",
         {0, 0, 800, 600},
         {90, 60},
         {91, 75},
         {90, 0, 618, 428}},
        {"a place of the user's clear of the bar stays", fullHd, {600, 100}, {0, 0}, {QPoint(0, 0), copy}},
        {"a place off the screen does not", fullHd, {600, 100}, {3000, 0}, {QPoint(600, 580), copy}},
        {"a place on the screen's second half",
         {1920, 0, 1920, 1080},
         {2520, 100},
         {2571, 315},
         {QPoint(2520, 580), copy}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const forms::CopyWindowSurroundings around = AroundMainAt(c.screen, c.main);
        const QRect placed = forms::PlaceCopyWindow(around, QRect(c.copyAt, copy), 200);
        EXPECT_EQ(placed, c.expected);
        EXPECT_FALSE(placed.intersects(around.buttonBar));
        EXPECT_TRUE(c.screen.contains(placed));
    }
}

TEST(PlaceCopyWindow, NeverShorterThanItsMinimum)
{
    // The main window high on a small screen: too little room above the bar for the window's least height.
    const forms::CopyWindowSurroundings around = AroundMainAt({0, 0, 800, 600}, {90, -300});
    const QRect placed = forms::PlaceCopyWindow(around, QRect(QPoint(91, 75), QSize(618, 449)), 200);
    EXPECT_EQ(placed, QRect(90, 0, 618, 200));
}

} // namespace
