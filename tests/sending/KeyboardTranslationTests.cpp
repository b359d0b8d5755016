/*
 * Checks keyboard translation from start to end: Keyboard1Click opens a session, Memo1KeyPress
 * sounds and shows the keys, and CancelBitBtnClick or RequestQuit ends it. Opening a session saves
 * the window's text to a file and clears the window; Cancel puts that text back. A key press that
 * sounds returns only when its own sound and the keys queued behind it are done, so whatever must
 * happen meanwhile is scheduled with At before the call. The virtual clock makes the times exact,
 * and they are compared with keying built from the fixture's element lengths.
 */
#include "SendingFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sending {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SendingTest, KeyboardTranslationParksTheTextAndTypedESoundsOneDotThenShowsUp)
{
    view.SetLines({"first line", "second"});
    translator.Keyboard1Click();

    EXPECT_EQ(view.mainWindow.panel4, "Translate Text to Code from Keyboard");
    EXPECT_TRUE(view.Lines().empty());
    // This is stricter than the menus not all being on: AllMenus(false) holds only when each of
    // the ten items is off.
    EXPECT_TRUE(view.AllMenus(false));
    EXPECT_FALSE(view.ButtonEnabled(Button::Start));
    EXPECT_FALSE(view.ButtonEnabled(Button::Pause));
    EXPECT_FALSE(view.ButtonEnabled(Button::Help));
    EXPECT_TRUE(view.codeWindow.visible);
    EXPECT_FALSE(view.mainWindow.blankPanelShown);
    EXPECT_TRUE(view.codeWindow.focused);
    EXPECT_EQ(view.codeWindow.caretResets, 1);
    EXPECT_TRUE(view.keyboardChecked);
    EXPECT_FALSE(view.textChecked);
    EXPECT_TRUE(std::filesystem::exists(ParkedText()));

    std::string shownWhileSounding = "?";
    // 40 ms lies inside the 79 ms dot, so this runs while the key press below is still waiting.
    // The text must be empty then, because a typed key appears only after its sound.
    At(0.040, [&] { shownWhileSounding = view.Text(); });
    EXPECT_EQ(translator.Memo1KeyPress('e'), KeyHandling::Taken);

    EXPECT_EQ(HeardSoFar(), Keying().Sign(".").Stretches()) << "no character gap after a typed key";
    EXPECT_EQ(shownWhileSounding, "");
    EXPECT_EQ(view.Text(), "e");
}

TEST_F(SendingTest, TypedKeysSoundFromTheTableThatBarredActiveChooses)
{
    struct Case
    {
        const char* name;
        bool barredActive;
        char key;
        const char* elements;
    };
    // The flag matters for the capital alone: A gives .-.- with it on and .- with it off, while a
    // gives .- although it is on.
    const Case cases[] = {{"barred upper-case A", true, 'A', ".-.-"},
                          {"plain lower-case a with barred on", true, 'a', ".-"},
                          {"upper-case A, barred off", false, 'A', ".-"}};
    translator.Keyboard1Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.BarredActive = c.barredActive;
        tone.Clear();
        // Taken anew in each pass because the clock runs on through the loop; the idle second at
        // the end of a pass is thus not counted as silence in the next.
        const double start = clock.NowSeconds();
        (void)translator.Memo1KeyPress(c.key);
        EXPECT_EQ(Heard(tone.Events(), start, clock.NowSeconds()), Keying().Sign(c.elements).Stretches());
        clock.Advance(1.0);
    }
    // The window receives the characters as typed, whichever elements they sounded as.
    EXPECT_EQ(view.Text(), "AaA");
}

TEST_F(SendingTest, TwoTypedSpacesGiveOneWordGapWithNoPauseAndTwoWithout)
{
    struct Case
    {
        bool noPause;
        std::int64_t silenceMs;
    };
    // Two spaces take 4103 ms with NoPause and 2 * 4103 = 8206 ms without it.
    for (const Case& c : {Case{true, kWordGap}, Case{false, 2 * kWordGap}}) {
        SCOPED_TRACE(c.noPause ? "NoPause on" : "NoPause off");
        selection.NoPause = c.noPause;
        translator.Keyboard1Click();
        (void)translator.Memo1KeyPress('e');
        // The e has already returned here, so its 79 ms dot and 79 ms pause are not part of the
        // measured time.
        const double start = clock.NowSeconds();
        (void)translator.Memo1KeyPress(' ');
        (void)translator.Memo1KeyPress(' ');
        EXPECT_EQ(ToMs(clock.NowSeconds() - start), c.silenceMs);
        // Both spaces are shown even where the second one costs no time.
        EXPECT_EQ(view.Text(), "e  ");
        translator.CancelBitBtnClick();
    }
}

TEST_F(SendingTest, KeysTypedWhileACharacterSoundsFollowInTheOrderTyped)
{
    translator.Keyboard1Click();
    // Typed during the dash of the t, and during the dot of the e.
    At(0.050, [&] { EXPECT_EQ(translator.Memo1KeyPress('e'), KeyHandling::Taken); });
    // The dot of the e runs from 316 to 395 ms, so this key and the next arrive after the t is
    // done and while the e is heard.
    At(0.320, [&] { EXPECT_EQ(translator.Memo1KeyPress('n'), KeyHandling::Taken); });
    At(0.330, [&] { EXPECT_EQ(translator.Memo1KeyPress('\r'), KeyHandling::Taken); });

    // This outer call sounds the t and then the keys that the callbacks left for it, so everything
    // has been heard and shown by the time it returns.
    EXPECT_EQ(translator.Memo1KeyPress('t'), KeyHandling::Taken);

    EXPECT_EQ(HeardSoFar(), Keying().Sign("-").Sign(".").Sign("-.").Stretches());
    EXPECT_EQ(view.Lines(), (Lines{"ten", ""}));
    // Each character shows up when its own sounding has ended.
    std::vector<std::int64_t> shownAtMs;
    for (const FakeSendView::Change& change : view.Changes())
        shownAtMs.push_back(ToMs(change.atSeconds - t0));
    // The t lasts 237 + 79 = 316 ms, the e adds 79 + 79 = 158 and the n adds 237 + 79 + 79 + 79 =
    // 474. The line break has no sound and so shares the 948 of the n; the 0 is Keyboard1Click
    // clearing the window.
    const std::vector<std::int64_t> expectedAtMs = {0, 316, 474, 948, 948};
    EXPECT_EQ(shownAtMs, expectedAtMs) << "clear, t, e, n, line break";
}

TEST_F(SendingTest, KeysTypedAheadFollowToTheSampleOnAnOutputThatTakesTimeToStart)
{
    // A device needs 10 ms to start a piece: only the first key may be late by that; the keys typed while
    // it sounds are handed over ahead and follow each other exactly, as their keying says.
    tone.SetStartDelay(0.010);
    translator.Keyboard1Click();
    At(0.050, [&] { (void)translator.Memo1KeyPress('e'); });
    At(0.320, [&] { (void)translator.Memo1KeyPress('n'); });

    (void)translator.Memo1KeyPress('t');

    // Listening starts 10 ms late to leave out the one permitted delay. A further delay between
    // two keys would lengthen a silence and fail the comparison.
    EXPECT_EQ(Heard(tone.Events(), t0 + 0.010, clock.NowSeconds()),
              Keying().Sign("-").Sign(".").Sign("-.").Stretches());
    std::vector<std::int64_t> shownAtMs;
    for (const FakeSendView::Change& change : view.Changes())
        shownAtMs.push_back(ToMs(change.atSeconds - t0));
    // These are 316, 474 and 948, each moved by the same 10 ms. A delay for each key would add up
    // instead, to 326, 494 and 978.
    const std::vector<std::int64_t> expectedAtMs = {0, 326, 484, 958};
    EXPECT_EQ(shownAtMs, expectedAtMs) << "clear, t, e, n: each once its sound has ended";
}

TEST_F(SendingTest, CancelPutsTheParkedTextBackOnceAndLaterKeysAreSilent)
{
    // The empty line in the middle must survive the way through the file and back.
    view.SetLines({"parked text", "", "line three"});
    translator.Keyboard1Click();
    (void)translator.Memo1KeyPress('e');

    translator.CancelBitBtnClick();

    EXPECT_EQ(view.Lines(), (Lines{"parked text", "", "line three"}));
    EXPECT_EQ(view.mainWindow.panel4, "VNTL");
    EXPECT_TRUE(view.mainWindow.blankPanelShown);
    EXPECT_TRUE(view.AllMenus(true));
    EXPECT_TRUE(view.ButtonEnabled(Button::Help));
    // No text is being sent that would take the flag back, so it stays set after this Cancel.
    EXPECT_TRUE(state.Cancelled);
    EXPECT_EQ(translator.Mode(), TranslationMode::Keyboard) << "the check mark stays on Keyboard";

    tone.Clear();
    EXPECT_EQ(translator.Memo1KeyPress('x'), KeyHandling::Insert);
    EXPECT_TRUE(tone.Events().empty());

    // Later edits survive a second Cancel: the parked text came back once, with the Cancel that ended it.
    view.SetLines({"edited since"});
    translator.CancelBitBtnClick();
    EXPECT_EQ(view.Lines(), (Lines{"edited since"}));
}

TEST_F(SendingTest, AnEmptyWindowParksAnEmptyFileAndComesBackEmpty)
{
    translator.Keyboard1Click();
    ASSERT_TRUE(std::filesystem::exists(ParkedText()));
    // No lines at all must not turn into a line break in the file, or the window would come back
    // with an empty line.
    EXPECT_EQ(std::filesystem::file_size(ParkedText()), 0u);
    (void)translator.Memo1KeyPress('e');
    translator.CancelBitBtnClick();
    EXPECT_TRUE(view.Lines().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SendingTest, CancelWhileATypedKeySoundsDropsTheRestAndKeepsTheParkedText)
{
    // t sounds from 0 to 316 ms, e (if typed ahead) from 316 to 474 ms; keys typed ahead queue behind it.
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, char>> typedAhead;
        double cancelAt;
        std::vector<std::string> heard; ///< the signs heard, each a whole character
    };
    const Case cases[] = {
        {"during the first key, one typed ahead", {{0.050, 'e'}}, 0.100, {"-"}},
        {"during the first key, two typed ahead", {{0.050, 'e'}, {0.060, 'n'}}, 0.100, {"-"}},
        {"during the second key, one more typed ahead", {{0.050, 'e'}, {0.060, 'n'}}, 0.400, {"-", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tone.Clear();
        view.SetLines({"parked"});
        const double start = Now();
        translator.Keyboard1Click();
        // The key is captured by value because the callback runs only after this loop step has
        // ended.
        for (const auto& [at, key] : c.typedAhead)
            At(start + at, [&, key] { (void)translator.Memo1KeyPress(key); });
        At(start + c.cancelAt, [&] { translator.CancelBitBtnClick(); });
        bool menusHeldBack = false;
        // Cancel does not end the session on the spot: 10 ms later the key is still sounding, and
        // the menus must stay off until the outer key press has finished.
        At(start + c.cancelAt + 0.010, [&] { menusHeldBack = view.AllMenus(false); });

        (void)translator.Memo1KeyPress('t');

        Expected expected = Keying();
        for (const std::string& sign : c.heard)
            expected.Sign(sign);
        EXPECT_EQ(Heard(tone.Events(), t0 + start, clock.NowSeconds()), expected.Stretches())
            << "the key heard finishes whole, the keys queued behind it are dropped";
        EXPECT_EQ(view.Lines(), (Lines{"parked"}));
        EXPECT_TRUE(menusHeldBack);
        EXPECT_TRUE(view.AllMenus(true));
    }
}

TEST_F(SendingTest, TypedKeysAndTextArePiecesThatNeedNoLiveKeyingMode)
{
    // A typed key is a piece that the output sounds at once in its relaxed mode; the interactive mode,
    // which keeps a device busy for a live key, would cost a keyboard session several times the CPU.
    translator.Keyboard1Click();
    (void)translator.Memo1KeyPress('e');
    translator.CancelBitBtnClick();
    view.SetLines({"e"});
    translator.Text1Click();

    EXPECT_TRUE(tone.Modes().empty());
    EXPECT_EQ(tone.Silences(), 0) << "only Pause and closing drop sound";
}

TEST_F(SendingTest, AParkingFileThatCannotBeWrittenStopsKeyboardTranslationFromStarting)
{
    // Nowhere to make the parking folder.
    std::filesystem::remove_all(parkingFolder);
    view.SetLines({"precious"});

    // Parking comes before clearing, so when it fails the window still holds its only copy of the
    // text.
    translator.Keyboard1Click();

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].kind, platform::MessageKind::Error);
    EXPECT_NE(boxes.Shown()[0].text.find(parkingFolder.string()), std::string::npos);
    EXPECT_NE(boxes.Shown()[0].text.find("Keyboard translation was not started"), std::string::npos);
    EXPECT_EQ(view.Lines(), (Lines{"precious"}));
    EXPECT_EQ(translator.Mode(), TranslationMode::None);
    EXPECT_TRUE(view.AllMenus(true));
    EXPECT_EQ(translator.Memo1KeyPress('e'), KeyHandling::Insert);

    translator.CancelBitBtnClick();
    EXPECT_EQ(view.Lines(), (Lines{"precious"})) << "Cancel never replaces the text by nothing";
}

TEST_F(SendingTest, AParkingFileThatCannotBeReadBackIsReportedAndTheWindowKeepsItsText)
{
    view.SetLines({"parked"});
    translator.Keyboard1Click();
    (void)translator.Memo1KeyPress('e');
    // The file goes only after it was written, so the start succeeds and just the reading back
    // fails.
    std::filesystem::remove(ParkedText());

    translator.CancelBitBtnClick();

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].kind, platform::MessageKind::Error);
    EXPECT_NE(boxes.Shown()[0].text.find(ParkedText()), std::string::npos);
    // The typed e stays, since the window is not cleared when there is nothing to put in its
    // place.
    EXPECT_EQ(view.Lines(), (Lines{"e"}));
    // The other steps of Cancel still take effect.
    EXPECT_TRUE(view.mainWindow.blankPanelShown);
    EXPECT_TRUE(view.AllMenus(true));
    EXPECT_TRUE(state.Cancelled);
}

TEST_F(SendingTest, ClosingWhileATypedKeySoundsStopsAfterIt)
{
    translator.Keyboard1Click();
    bool mustWait = false;
    At(0.050, [&] { (void)translator.Memo1KeyPress('e'); });
    At(0.100, [&] { mustWait = translator.RequestQuit(); });

    (void)translator.Memo1KeyPress('t');

    EXPECT_TRUE(mustWait);
    EXPECT_FALSE(translator.Busy());
    EXPECT_FALSE(ToneLeftOn());
    // The close cuts the 237 ms dash at 100 ms, but the key press still waits out the remaining
    // 137 ms and the 79 ms pause in silence. The e typed ahead is dropped.
    EXPECT_EQ(HeardSoFar(), Keying().Tone(100).Silence(137 + kAfter).Stretches());
    EXPECT_FALSE(translator.RequestQuit()) << "nothing left to wait for";
}

} // namespace
} // namespace sending
