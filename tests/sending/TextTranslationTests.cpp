/*
 * Checks sending the code window's text with Text1Click: the keying heard, the echo in the window,
 * and how Pause, Start, Cancel and closing act on it. Text1Click returns only when the sending has
 * ended, so events during it are scheduled beforehand on the pump, which runs them as the virtual
 * clock advances. While sending, the window is refilled character by character; afterwards it
 * holds the earlier text again. Expected times add up from the fixture's lengths: elements with
 * their pauses, a character gap after a character, and a word gap for a space or a line end.
 */
#include "SendingFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sending {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SendingTest, ProsignRunsTogetherWhileTheWindowFillsAndFinishedKeepsHelpDisabled)
{
    view.SetLines({"<AR> K"});
    std::string shownDuringR;
    bool sendingLook = false;
    // A takes 0 to 474 ms; R sounds from 474 ms on.
    At(0.500, [&] {
        // The R is already in the window 26 ms after its sound began. Text being sent is thus
        // shown ahead of its sound, unlike a typed key, which appears afterwards.
        shownDuringR = view.Text();
        sendingLook = view.mainWindow.panel4 == "Translate Text to Code" &&
                      !view.mainWindow.blankPanelShown && view.codeWindow.visible &&
                      view.codeWindow.focused && view.AllMenus(false) && !view.ButtonEnabled(Button::Help) &&
                      !view.ButtonEnabled(Button::Start) && view.ButtonEnabled(Button::Pause);
    });

    translator.Text1Click();

    // Inside the brackets only the 79 ms pause separates A from R, so both run together as .-.-.
    // and the character gap comes once, after the whole group. Expected merges neighbouring
    // silences: pause, character gap and word gap become one stretch of 79 + 2735 + 4103 = 6917
    // ms, just as Heard reports them.
    const Expected expected =
        Keying().Sign(".-.-.").Silence(kCharGap).Silence(kWordGap).Sign("-.-").Silence(kCharGap).Silence(
            kWordGap);
    EXPECT_EQ(HeardSoFar(), expected.Stretches());
    EXPECT_EQ(shownDuringR, "<AR");
    EXPECT_TRUE(sendingLook);
    EXPECT_EQ(view.Lines(), (Lines{"<AR> K"})) << "the text as it was before sending";
    EXPECT_FALSE(state.InProsign);
    EXPECT_EQ(translator.Mode(), TranslationMode::Text);
    EXPECT_TRUE(view.textChecked);
    EXPECT_FALSE(view.keyboardChecked);

    // Finished: the text stays in view, the menus come back, Help waits for Cancel.
    EXPECT_EQ(view.mainWindow.panel4, "VNTL");
    EXPECT_TRUE(view.codeWindow.visible);
    EXPECT_TRUE(view.AllMenus(true));
    // Start and Pause go off because nothing is left to act on, while Help stays off until the
    // Cancel below.
    EXPECT_FALSE(view.ButtonEnabled(Button::Start));
    EXPECT_FALSE(view.ButtonEnabled(Button::Pause));
    EXPECT_FALSE(view.ButtonEnabled(Button::Help));

    translator.CancelBitBtnClick();
    EXPECT_TRUE(view.ButtonEnabled(Button::Help));
    EXPECT_TRUE(view.mainWindow.blankPanelShown);
    EXPECT_FALSE(view.codeWindow.visible);
    EXPECT_TRUE(state.Cancelled);
    EXPECT_EQ(view.Lines(), (Lines{"<AR> K"})) << "Cancel after text translation keeps the window's text";
}

TEST_F(SendingTest, CharacterGapsFollowTheBracketsAndNoPauseRules)
{
    struct Case
    {
        const char* name;
        // A std::string rather than a character pointer, because one case contains a NUL, which
        // would end a plain C string; that case gives its length of 4 explicitly.
        std::string text;
        bool noPause;
        const char* codeSet;
        Expected expected;
    };
    // Each expectation ends with the word gap of the line end, even where no character sounds. So
    // "#" takes 4103 ms with NoPause and 2735 + 4103 = 6838 ms without it.
    const Case cases[] = {
        {"letters without brackets", "AR", false, "Standard",
         Keying().Sign(".-").Silence(kCharGap).Sign(".-.").Silence(kCharGap).Silence(kWordGap)},
        {"# with NoPause", "#", true, "Standard", Keying().Silence(kWordGap)},
        // With NoPause every character that the table does not sound costs nothing, and every one it
        // sounds keeps its gap.
        {"{, NUL, 0x0E and 0x1F with NoPause", std::string("{\0\x0e\x1f", 4), true, "Standard",
         Keying().Silence(kWordGap)},
        {"A-umlaut with NoPause", "\xC4", true, "Standard",
         Keying().Sign(".-.-").Silence(kCharGap).Silence(kWordGap)},
        {"the paragraph mark 0x14 with NoPause", "\x14", true, "Standard",
         Keying().Sign(".-.-..").Silence(kCharGap).Silence(kWordGap)},
        {"A-umlaut with NoPause where no table entry sounds it", "\xC4", true, "BarChrUpperCase",
         Keying().Silence(kWordGap)},
        {"barred R with no variant checked, with NoPause", "R", true, "BarChrUpperCase",
         Keying().Silence(kWordGap)},
        {"# without NoPause", "#", false, "Standard", Keying().Silence(kCharGap).Silence(kWordGap)},
        {"{ without NoPause", "{", false, "Standard", Keying().Silence(kCharGap).Silence(kWordGap)},
        {"A-umlaut without NoPause", "\xC4", false, "Standard",
         Keying().Sign(".-.-").Silence(kCharGap).Silence(kWordGap)},
        {"silent thorn and % without NoPause", "\xDE%", false, "Standard",
         Keying().Silence(kCharGap).Silence(kCharGap).Silence(kWordGap)},
        {"U-umlaut in both cases sounds as U-circumflex", "\xDC\xFC", false, "Standard",
         Keying().Sign("..--").Silence(kCharGap).Sign("..--").Silence(kCharGap).Silence(kWordGap)},
        {"a word space", "e e", false, "Standard",
         Keying().Sign(".").Silence(kCharGap).Silence(kWordGap).Sign(".").Silence(kCharGap).Silence(
             kWordGap)},
        {"barred A and plain a", "Aa", false, "BarChrUpperCase",
         Keying().Sign(".-.-").Silence(kCharGap).Sign(".-").Silence(kCharGap).Silence(kWordGap)},
        {"an unknown code set sounds nothing", "e", false, "Other",
         Keying().Silence(kCharGap).Silence(kWordGap)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tone.Clear();
        // Heard counts from here, so a case without any tone still yields one stretch of silence
        // whose length can be checked.
        const double start = clock.NowSeconds();
        selection.NoPause = c.noPause;
        selection.CodeSet = c.codeSet;
        // The engine is shared by all cases; clearing this flag keeps a gap left due by one case
        // from changing the next.
        code.WordGapDue = false;
        view.SetLines({c.text});
        translator.Text1Click();
        EXPECT_EQ(Heard(tone.Events(), start, clock.NowSeconds()), c.expected.Stretches());
        EXPECT_EQ(view.Lines(), (Lines{c.text}));
    }
}

TEST_F(SendingTest, OnlyTheFirst300LinesAreSent)
{
    // The extra line holds a t because its 237 ms dash cannot be mistaken for the 79 ms dots of
    // the 300 lines before it.
    Lines lines(300, "e");
    lines.push_back("t");
    view.SetLines(lines);

    translator.Text1Click();

    int dots = 0, dashes = 0;
    // Tones are counted by their exact length, each comparison adding 0 or 1.
    for (const Stretch& s : HeardSoFar()) {
        dots += s.tone && s.ms == kDot;
        dashes += s.tone && s.ms == kDash;
    }
    EXPECT_EQ(dots, 300);
    EXPECT_EQ(dashes, 0);
    EXPECT_EQ(view.Lines(), lines) << "the window keeps the line that was not sent";
}

// The echo shows the first 100 characters of each line as they are sent; afterwards the window holds the
// text exactly as before, whether the sending ended or was cancelled, with its modified flag.
TEST_F(SendingTest, AfterSendingTheWindowHoldsTheWholeTextAsBefore)
{
    // 99 + 1 + 80 = 180 characters. The t is the 100th and marks the last one to be sent; the 80 x
    // after it must come back without having been sent.
    const std::string line180 = std::string(99, 'e') + "t" + std::string(80, 'x');
    struct Case
    {
        const char* name;
        bool cancel;
        bool modified;
    };
    for (const Case c : {Case{"ended", false, false}, Case{"ended, typed text", false, true},
                         Case{"cancelled", true, false}, Case{"cancelled, typed text", true, true}}) {
        SCOPED_TRACE(c.name);
        view.SetLines({line180, ""});
        // Written straight into the fake as UTF-8, because SetLines converts from code page 1252,
        // which cannot express this letter. It would be lost if the text were restored from a
        // converted copy.
        view.codeWindow.lines[1] = "\xD0\x96"; // Zhe, which no table sounds and code page 1252 lacks
        view.codeWindow.modified = c.modified;
        // The fake window's own text is compared, not view.Text(), which converts to code page
        // 1252 and could hide a lost letter.
        const std::string before = view.codeWindow.Text();
        const std::size_t changesBefore = view.Changes().size();
        // One second falls in the character gap after the first e, which ends at 158 ms, so most
        // of the line is still unsent when the Cancel comes.
        if (c.cancel)
            pump.At(clock.NowSeconds() + 1.0, [&] { translator.CancelBitBtnClick(); });

        translator.Text1Click();

        EXPECT_EQ(view.codeWindow.Text(), before);
        EXPECT_EQ(view.codeWindow.lines[0], line180) << "the 180-character line comes back whole";
        EXPECT_EQ(view.codeWindow.modified, c.modified) << "showing the text is no change of it";
        if (!c.cancel) {
            // The longest first line the echo showed: the 100 characters sent, up to the t.
            std::string echoed;
            // Only changes made by this sending are looked at. A first line of more than 100
            // characters is passed over, so that the whole 180-character line is not taken for
            // echo.
            for (std::size_t i = changesBefore; i < view.Changes().size(); ++i) {
                const std::string& text = view.Changes()[i].text;
                const std::string first = text.substr(0, text.find("\r\n"));
                if (first.size() <= 100 && first.size() > echoed.size())
                    echoed = first;
            }
            EXPECT_EQ(echoed, line180.substr(0, 100));
        }
        translator.CancelBitBtnClick();
        EXPECT_EQ(view.codeWindow.Text(), before) << "a Cancel after the end changes nothing";
    }
}

TEST_F(SendingTest, OneEmptyLineSendsOneWordGapAndLeavesOneLineBreak)
{
    // One empty line is not the same as no lines: it has a line end and so costs a word gap, but
    // no character gap, as it has no character.
    view.SetLines({""});
    translator.Text1Click();
    EXPECT_EQ(HeardSoFar(), Keying().Silence(kWordGap).Stretches());
    // The echo's line break opens a second empty line, and Text() joins the two as a single CR LF.
    // Changes() returns a reference, so both iterators and the end compared below belong to the
    // same vector.
    const auto echoedBreak = std::find_if(view.Changes().begin(), view.Changes().end(),
                                          [](const FakeSendView::Change& c) { return c.text == "\r\n"; });
    EXPECT_NE(echoedBreak, view.Changes().end()) << "the echo shows the line break";
    EXPECT_EQ(view.Lines(), Lines{""});
    EXPECT_TRUE(view.codeWindow.endsWithLineBreak) << "afterwards the one line break the text was";
}

TEST_F(SendingTest, AnEmptyCodeWindowChangesNothing)
{
    // The window has no lines at all here. The sending must return before it touches the mode, the
    // menus or the clock, whereas keyboard translation does start with an empty window.
    translator.Text1Click();
    EXPECT_TRUE(tone.Events().empty());
    EXPECT_EQ(Now(), 0.0);
    EXPECT_EQ(translator.Mode(), TranslationMode::None);
    EXPECT_TRUE(view.AllMenus(true));
    EXPECT_TRUE(view.mainWindow.blankPanelShown);
}

TEST_F(SendingTest, CancelDuringTheDashOfNLetsItsDotSoundThenRefills)
{
    view.SetLines({"NE", "X"});
    bool menusHeldBack = false;
    // The dash of the N lasts until 237 ms and its dot sounds from 316 to 395 ms. The Cancel at
    // 100 ms lets the letter finish, so that no other letter is heard, and drops the character gap
    // and the E.
    At(0.100, [&] { translator.CancelBitBtnClick(); });
    // The N is still finishing: no command may start inside it yet.
    At(0.200, [&] { menusHeldBack = view.AllMenus(false); });

    translator.Text1Click();

    EXPECT_EQ(HeardSoFar(), Keying().Sign("-.").Stretches());
    EXPECT_TRUE(menusHeldBack);
    EXPECT_EQ(view.Lines(), (Lines{"NE", "X"})) << "refilled with the text as it was before sending";
    EXPECT_FALSE(view.codeWindow.visible);
    EXPECT_TRUE(view.mainWindow.blankPanelShown);
    EXPECT_EQ(view.mainWindow.panel4, "VNTL");
    EXPECT_TRUE(view.AllMenus(true));
    EXPECT_TRUE(view.ButtonEnabled(Button::Help));
    EXPECT_FALSE(view.ButtonEnabled(Button::Start));
    EXPECT_FALSE(view.ButtonEnabled(Button::Pause));
    EXPECT_FALSE(state.Cancelled) << "the sending loop clears the flag it acted on";
}

TEST_F(SendingTest, CancelDuringALineEndGapStopsAfterThatGap)
{
    view.SetLines({"e", "", "", ""});
    // The e ends at 158 ms and its character gap at 2893 ms, so 3000 ms lies in the word gap of
    // the first line end. That gap runs out at 6996 ms, and the three empty lines add no gaps of
    // their own.
    At(3.0, [&] { translator.CancelBitBtnClick(); });

    translator.Text1Click();

    EXPECT_EQ(HeardSoFar(), Keying().Sign(".").Silence(kCharGap).Silence(kWordGap).Stretches());
    EXPECT_EQ(view.Lines(), (Lines{"e", "", "", ""}));
    EXPECT_FALSE(state.Cancelled);
}

TEST_F(SendingTest, PauseSilencesTheDashAtOnceAndStartSoundsTheLetterAgain)
{
    view.SetLines({"T"});
    bool pausedLook = false;
    At(0.100, [&] { translator.PauseBitBtnClick(); });
    // The end is compared with 0.100 without t0, so it is a moment within the piece and not a
    // reading of the clock.
    At(1.000, [&] {
        // The output drops what it holds beyond the moment heard.
        const bool ended = tone.Ends().size() == 1 && std::abs(tone.Ends()[0] - 0.100) < 1e-9;
        pausedLook = state.Paused && view.ButtonEnabled(Button::Start) && !view.ButtonEnabled(Button::Pause) &&
                     view.AllMenus(false) && !ToneLeftOn() && ended;
    });
    At(2.100, [&] { translator.StartBitBtnClick(); });

    translator.Text1Click();

    EXPECT_TRUE(pausedLook);
    // The cut dash is followed by the 2000 ms of the pause and then by its own 79 ms and the
    // character gap, 4814 ms in all. This sets the fragment apart from the T, which then sounds
    // whole.
    EXPECT_EQ(HeardSoFar(), Keying()
                                .Tone(100)
                                .Silence(2000 + kAfter + kCharGap)
                                .Sign("-")
                                .Silence(kCharGap + kWordGap)
                                .Stretches());
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(view.startHint, "Start code translation");
}

TEST_F(SendingTest, CancelDuringAPauseInACharacterSoundsNothingMoreAndStops)
{
    // Pause in the first dash of P: the rest of it alone would sound as another letter.
    view.SetLines({"PE"});
    // The dot and its pause take 158 ms, so 258 ms is 100 ms into the first dash.
    At(0.258, [&] { translator.PauseBitBtnClick(); });
    At(1.000, [&] { translator.CancelBitBtnClick(); });

    translator.Text1Click();

    // The silence runs from the pause at 258 ms to the Cancel at 1000 ms, 742 ms, with no gap
    // after it.
    EXPECT_EQ(HeardSoFar(), Keying().Sign(".").Tone(100).Silence(1000 - 258).Stretches());
    EXPECT_DOUBLE_EQ(Now(), 1.0) << "the sending stops with the Cancel";
    EXPECT_FALSE(state.Paused);
    EXPECT_FALSE(state.Cancelled);
    EXPECT_EQ(view.Lines(), (Lines{"PE"}));
}

// Closing the main window asks the translator to quit; Translate > Text must then return promptly with
// the tone off, so that the window can close after it.
class ClosingTest : public SendingTest, public testing::WithParamInterface<bool>
{
};

TEST_P(ClosingTest, ClosingTheWindowEndsSendingWithTheToneOff)
{
    const bool paused = GetParam();
    view.SetLines({"TTT"});
    bool mustWait = false;
    if (paused)
        At(0.100, [&] { translator.PauseBitBtnClick(); });
    // Without a pause the close itself cuts the first dash at 100 ms; with one, the pause has
    // already cut it there and the close comes while the sending waits.
    At(paused ? 1.0 : 0.100, [&] { mustWait = translator.RequestQuit(); });

    translator.Text1Click();

    EXPECT_TRUE(mustWait) << "the window must wait for Translate > Text to return";
    EXPECT_TRUE(translator.CloseRequested());
    EXPECT_FALSE(translator.Busy());
    EXPECT_FALSE(state.Paused);
    // The T that was sounding finishes its element silently, and nothing follows; one cut by the pause
    // is done with at once.
    EXPECT_EQ(ToMs(Now()), paused ? 1000 : kDash + kAfter);
    EXPECT_FALSE(ToneLeftOn());
    EXPECT_EQ(HeardSoFar().front(), (Stretch{true, 100}));
    // The count is one in both runs, also in the one with a pause as well as a close.
    EXPECT_EQ(tone.Silences(), 1) << "the close drops what the output holds";
}

// Runs the test for false and true; the function gives each run a readable name in place of an
// index.
INSTANTIATE_TEST_SUITE_P(SendingOrPaused, ClosingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "WhilePaused" : "WhileSending";
                         });

TEST_F(SendingTest, WithKeyboardCopyOnSendingStartsInTheCopyWindowAfterOneAndAHalfSeconds)
{
    view.keyboardCopyOn = true;
    view.SetLines({"e"});
    bool copyPauseEnabled = false;
    // One second is still within the 1.5 seconds of waiting, so Pause must be usable before the
    // first element sounds.
    At(1.0, [&] { copyPauseEnabled = view.CopyButtonEnabled(Button::Pause); });

    translator.Text1Click();

    EXPECT_TRUE(view.keyboardCopyShowing);
    EXPECT_TRUE(view.keyboardCopyEmptied);
    EXPECT_TRUE(view.keyboardCopyCaretAtStart);
    EXPECT_TRUE(view.keyboardCopyFocused);
    EXPECT_TRUE(copyPauseEnabled);
    EXPECT_FALSE(view.CopyButtonEnabled(Button::Pause));
    EXPECT_EQ(HeardSoFar(), Keying().Silence(1500).Sign(".").Silence(kCharGap).Silence(kWordGap).Stretches());
}

TEST_F(SendingTest, TheCopyWindowIsToldWhatWasSentWhenTheSendingEnds)
{
    view.SetLines({"ee", "t"});
    translator.Text1Click();
    EXPECT_TRUE(view.endedSendings.empty()) << "without the copy window there is no copy to score";

    view.keyboardCopyOn = true;
    view.SetLines({"ee", "t"});
    translator.Text1Click();
    ASSERT_EQ(view.endedSendings.size(), 1u);
    // What was sent is reported line by line, without line breaks.
    EXPECT_EQ(view.endedSendings[0].sent, (std::vector<std::string>{"ee", "t"}));
    EXPECT_TRUE(view.endedSendings[0].finished);
    // The fake notes the state of the menus inside the call, so this proves that they were back
    // before the copy window was told, not merely by the end.
    EXPECT_TRUE(view.endedSendings[0].menusBack);

    // Cancelled during the first "e": that one was sent, the second was not.
    view.SetLines({"ee", "t"});
    // 1.5 seconds pass before the first element, and 50 ms more is inside the 79 ms dot of the
    // first e.
    pump.At(clock.NowSeconds() + 1.5 + 0.05, [&] { translator.CancelBitBtnClick(); });
    translator.Text1Click();
    ASSERT_EQ(view.endedSendings.size(), 2u);
    EXPECT_EQ(view.endedSendings[1].sent, (std::vector<std::string>{"e"}));
    EXPECT_FALSE(view.endedSendings[1].finished);

    // Cancelled in a gap: the copy is scored over what was heard, never the character the gap led to.
    struct Case
    {
        const char* where;
        double afterStartSeconds; // from the first element
        std::vector<std::string> heard;
    };
    // The time from the start of one e to the start of the next: 79 + 79 + 2735 = 2893 ms.
    const double charGap = (kDot + kAfter + kCharGap) / 1000.0;
    // Counted from the first element, the Cancels come at 1.000, 3.893 and 6.786 seconds. The
    // first e's gap ends at 2.893, the second's at 5.786 and the word gap at 9.889, so each falls
    // inside the gap it names. In the last case the second line has not begun and gets no entry.
    const Case kCases[] = {
        {"the character gap after the first e", 1.0, {"e"}},
        {"the character gap after the second e", charGap + 1.0, {"ee"}},
        {"the word gap at the end of the first line", 2 * charGap + 1.0, {"ee"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.where);
        view.SetLines({"ee", "t"});
        // The fake keeps the reports of earlier sendings, so a new one shows as a count one
        // higher.
        const std::size_t before = view.endedSendings.size();
        pump.At(clock.NowSeconds() + 1.5 + c.afterStartSeconds, [&] { translator.CancelBitBtnClick(); });
        translator.Text1Click();
        ASSERT_EQ(view.endedSendings.size(), before + 1);
        EXPECT_EQ(view.endedSendings.back().sent, c.heard);
        EXPECT_FALSE(view.endedSendings.back().finished);
    }
}

} // namespace
} // namespace sending
