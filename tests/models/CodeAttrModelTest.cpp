/*
 * Drives CodeAttrModel, the logic of a dialog for code speeds, tone and durations, through a fake
 * view and a real CodeEngine on a virtual clock. Open copies the applied record into a working
 * copy and fills the edits; typing and spinning change the working copy and the flags that tell
 * whether durations or speeds lead. OK checks the values and applies them, Cancel drops them, and
 * Test applies them just while a pattern plays. The tests therefore compare three things: the
 * texts shown, the working copy and the applied record.
 */
#include "models/CodeAttrModel.h"

#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"
#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::CodeAttributes;
using forms::AttrField;
using forms::CodeAttrModel;

// The order of AttrField is the order of the rows in the expected texts; failure messages count
// them from 1.
std::size_t Index(AttrField field)
{
    return static_cast<std::size_t>(field);
}

// The dialog's window reduced to what the logic sees: nine texts, a colour and a visibility.
class FakeView final : public forms::CodeAttrView
{
public:
    void SetEditText(AttrField field, const std::string& text) override
    {
        // Like a real edit control, the fake reports a change made by the program back to the
        // model. The last argument, false, marks it as not typed.
        texts[Index(field)] = text;
        model->EditChanged(field, text, false);
    }
    void SetCharSpeedSilver(bool value) override { silver = value; }
    void SetStandardTiming(bool value) override { standardTiming = value; }
    void CloseDialog() override { open = false; }
    void ClearInProsign() override { ++inProsignClears; }
    // Plays inside the call, so events put on the pump run while the model's Test is still under
    // way.
    void SendTestPattern() override { code->SendTestPattern(); }

    // Plain pointers, not owned. The view has to exist before the model, which takes it in its
    // constructor, so the fixture fills these in afterwards.
    CodeAttrModel* model = nullptr;
    engine::CodeEngine* code = nullptr;
    std::array<std::string, forms::kAttrFieldCount> texts;
    bool silver = false;
    bool standardTiming = false;
    bool open = false;
    int inProsignClears = 0;
};

class CodeAttrModelTest : public testing::Test
{
protected:
    CodeAttrModelTest()
    {
        view.model = &model;
        view.code = &code;
    }

    void Open()
    {
        // The model can close the dialog but doesn't report its opening, so the fixture notes that
        // itself.
        view.open = true;
        model.Open();
    }
    void Type(AttrField field, const std::string& text)
    {
        // A typed text is already in the edit when the model hears of it; true marks it as the
        // user's own.
        view.texts[Index(field)] = text;
        model.EditChanged(field, text, true);
    }
    const std::string& Shown(AttrField field) const { return view.texts[Index(field)]; }

    // Lengths in milliseconds of the tones of the pattern played, in order.
    std::vector<double> ToneLengthsMs() const
    {
        std::vector<double> lengths;
        const auto& events = output.Events();
        // A tone counts when its start is directly followed by its end; a start left without an
        // end is passed over.
        for (std::size_t i = 0; i + 1 < events.size(); ++i)
            if (events[i].on && !events[i + 1].on)
                lengths.push_back(std::round((events[i + 1].atSeconds - events[i].atSeconds) * 1e6) / 1e3);
        return lengths;
    }

    platform::VirtualClock clock;
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput output;
    platform::ScriptedMessageBoxes boxes;
    // The one applied record, shared by the engine and the model: what the model writes into it is
    // what the engine plays. It is declared before both, as they are built with it.
    CodeAttributes applied;
    engine::CodeEngine code{clock, pump, output, applied};
    FakeView view;
    CodeAttrModel model{applied, boxes, view};
};

TEST_F(CodeAttrModelTest, OpeningShowsTheAppliedDefaultsInBlack)
{
    Open();
    // The dot is round(1025 / 13) = 79 ms, from the character speed of 13, and the dash three
    // times that. The two long pauses bring the overall speed down to 3.
    const std::array<std::string, 9> expected = {"3", "13", "1.0", "600", "79", "237", "79", "2735", "4103"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(view.texts[i], expected[i]) << "row " << i + 1;
    EXPECT_FALSE(view.silver);
    EXPECT_EQ(model.Working(), applied);
    EXPECT_TRUE(model.SnapshotDue());
    EXPECT_FALSE(model.DurationsEdited()) << "texts put in by the program are not edits";
}

TEST_F(CodeAttrModelTest, CodeSpeedThirteenThenOkDerivesTheDurations)
{
    Open();
    // With the code speed equal to the character speed nothing needs stretching: the pauses become
    // 3 and 7 dots, 237 and 553 ms.
    Type(AttrField::CodeSpeed, "13");
    model.OK();
    EXPECT_FALSE(view.open);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(applied.CodeSpeed, 13);
    EXPECT_EQ(applied.DurationOfDots, 79);
    EXPECT_EQ(applied.DurationOfDashes, 237);
    EXPECT_EQ(applied.PauseAfterDotsDashes, 79);
    EXPECT_EQ(applied.PauseBetweenCharacters, 237);
    EXPECT_EQ(applied.PauseBetweenWords, 553);
    EXPECT_FALSE(applied.CustomDurations);
}

TEST_F(CodeAttrModelTest, TypedDotDurationKeepsTheDurationsAndGreysTheCharacterSpeedNextTime)
{
    Open();
    // A typed duration stands by itself: the dash stays at 237 ms and doesn't become three times
    // the new dot. The speed is worked out from the durations instead, and 2.87 rounds to 3.
    Type(AttrField::DurationOfDots, "100");
    model.OK();
    EXPECT_FALSE(view.open);
    EXPECT_EQ(applied.DurationOfDots, 100);
    EXPECT_EQ(applied.DurationOfDashes, 237);
    EXPECT_EQ(applied.PauseBetweenCharacters, 2735);
    EXPECT_EQ(applied.CodeSpeed, 3) << "T = 17 702 ms gives 60 / 20.888 s";
    EXPECT_TRUE(applied.CustomDurations);
    EXPECT_TRUE(view.silver);

    // Both are reset by hand, so that what the second Open shows can come from the applied
    // CustomDurations alone.
    model.SetDurationsEdited(false);
    view.silver = false;
    Open();
    EXPECT_TRUE(view.silver);
    EXPECT_TRUE(model.DurationsEdited()) << "opening with custom durations derives from them again";
    EXPECT_EQ(Shown(AttrField::DurationOfDots), "100");
}

TEST_F(CodeAttrModelTest, TypedChangesMoveTheFlagsAndProgramTextsDoNot)
{
    struct Case
    {
        AttrField field;
        bool editedBefore, customBefore;
        bool editedAfter, customAfter;
    };
    // Typing a speed clears both flags, as the durations will then be derived. The lengths of
    // dots, dashes and the pause after them set both; the two longer pauses set DurationsEdited
    // but leave CustomDurations. The delay and the tone change neither.
    const Case kCases[] = {
        {AttrField::CodeSpeed, true, true, false, false},
        {AttrField::CharSpeed, true, true, false, false},
        {AttrField::DelayForFastCPU, true, false, true, false},
        {AttrField::FreqOfTone, true, false, true, false},
        {AttrField::FreqOfTone, false, false, false, false},
        {AttrField::DurationOfDots, false, false, true, true},
        {AttrField::DurationOfDashes, false, false, true, true},
        {AttrField::PauseAfterDotsDashes, false, false, true, true},
        {AttrField::PauseBetweenCharacters, false, false, true, false},
        {AttrField::PauseBetweenWords, false, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "row " << Index(c.field) + 1);
        applied.CustomDurations = c.customBefore;
        model.SetDurationsEdited(c.editedBefore);
        Open();
        // Open turns DurationsEdited on for custom durations and otherwise leaves it as it was.
        ASSERT_EQ(model.DurationsEdited(), c.editedBefore || c.customBefore);
        // The first text comes from the program and must leave the flag alone; the second is typed
        // and may move it. Ranges don't matter here, as nothing is checked before OK or Test.
        view.SetEditText(c.field, "42");
        EXPECT_EQ(model.DurationsEdited(), c.editedBefore || c.customBefore) << "set by the program";
        Type(c.field, "43");
        EXPECT_EQ(model.DurationsEdited(), c.editedAfter);
        EXPECT_EQ(model.Working().CustomDurations, c.customAfter);
    }
}

TEST_F(CodeAttrModelTest, SpinButtonsStepWrapAndMoveTheFlags)
{
    struct Case
    {
        AttrField field;
        const char* from;
        int step;
        const char* shows;
        bool editedAfter, customAfter; // starting from DurationsEdited and CustomDurations both true
    };
    // The value is stepped first and checked afterwards. A result out of range goes to the minimum
    // on the way up and to the maximum on the way down: 50 + 1 = 51 gives 3, and 70 - 1 = 69 gives
    // 50. The delay is first rounded to a whole number, halves to the even one.
    const Case kCases[] = {
        {AttrField::CodeSpeed, "50", +1, "3", false, false},
        {AttrField::CodeSpeed, "3", -1, "50", false, false},
        {AttrField::CodeSpeed, "20", +1, "21", false, false},
        {AttrField::CodeSpeed, "70", -1, "50", false, false}, // anywhere outside: down gives the maximum
        {AttrField::CodeSpeed, "70", +1, "3", false, false},
        {AttrField::CodeSpeed, "x", +1, "3", false, false}, // 0 + 1 is below the range
        {AttrField::CharSpeed, "10", -1, "50", false, false},
        {AttrField::DelayForFastCPU, "2.5", +1, "3.0", true, true}, // 2.5 rounds to 2
        {AttrField::DelayForFastCPU, "3.5", +1, "5.0", true, true}, // 3.5 rounds to 4
        {AttrField::DelayForFastCPU, "1.0", -1, "10.0", true, true},
        {AttrField::DelayForFastCPU, "10.0", +1, "1.0", true, true},
        {AttrField::DelayForFastCPU, "1.4", -1, "10.0", true, true},
        {AttrField::FreqOfTone, "1000", +1, "100", false, true}, // the tone spin clears DurationsEdited
        {AttrField::FreqOfTone, "600", -1, "599", false, true},
        {AttrField::DurationOfDots, "10", -1, "500", true, true},
        {AttrField::DurationOfDashes, "1500", +1, "30", true, true},
        {AttrField::PauseAfterDotsDashes, "500", +1, "10", true, true},
        {AttrField::PauseBetweenCharacters, "20", -1, "4000", true, true},
        {AttrField::PauseBetweenWords, "6000", +1, "60", true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << Index(c.field) + 1 << " from " << c.from << " step " << c.step);
        // Open takes CustomDurations over from here and sets DurationsEdited because of it, so
        // every row starts with both flags true.
        applied.CustomDurations = true;
        Open();
        // Set as the program would, so that the starting text itself moves no flag.
        view.SetEditText(c.field, c.from);
        if (c.step > 0)
            model.SpinUp(c.field, c.from);
        else
            model.SpinDown(c.field, c.from);
        EXPECT_EQ(Shown(c.field), c.shows);
        EXPECT_EQ(model.DurationsEdited(), c.editedAfter);
        EXPECT_EQ(model.Working().CustomDurations, c.customAfter);
    }
    // The pause spins set DurationsEdited without marking the elements custom.
    applied.CustomDurations = false;
    model.SetDurationsEdited(false);
    Open();
    model.SpinUp(AttrField::PauseBetweenWords, "4103");
    EXPECT_TRUE(model.DurationsEdited());
    EXPECT_FALSE(model.Working().CustomDurations);
    // The working copy has the stepped value at once, without waiting for OK.
    EXPECT_EQ(model.Working().PauseBetweenWords, 4104);
}

TEST_F(CodeAttrModelTest, InvalidTextReadsAsZeroAndOkStaysOpenWithTheFirstMessage)
{
    struct Case
    {
        AttrField field;
        const char* text;
        const char* message;
    };
    // Text that is no number reads as 0, which is below every minimum. "4103 " would be in range
    // but for its trailing space, which makes the whole text invalid; leading spaces are allowed,
    // so "  2" reads as 2 and fails by its range.
    const Case kCases[] = {
        {AttrField::CodeSpeed, "abc", "The Code Speed must be between 3 and 50."},
        {AttrField::CodeSpeed, "", "The Code Speed must be between 3 and 50."},
        {AttrField::CharSpeed, "12x", "The Character Speed must be between 10 and 50."},
        {AttrField::CharSpeed, "  2", "The Character Speed must be between 10 and 50."},
        {AttrField::DelayForFastCPU, "fast", "The Delay for Fast CPU must be between 1.0 and 10.0."},
        {AttrField::DelayForFastCPU, "nan", "The Delay for Fast CPU must be between 1.0 and 10.0."},
        {AttrField::FreqOfTone, "6OO", "The Frequency of Tone must be between 100 and 1000."},
        {AttrField::DurationOfDots, "70000", "The Duration of Dots must be between 10 and 500."},
        {AttrField::PauseBetweenWords, "4103 ", "The Pause between Words must be between 60 and 6000."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "row " << Index(c.field) + 1 << " \"" << c.text << "\"");
        boxes.Clear();
        // Opening again fills all the edits from the applied record, so the previous row's bad
        // text can't add a message of its own.
        Open();
        Type(c.field, c.text);
        model.OK();
        EXPECT_TRUE(view.open);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].kind, platform::MessageKind::Error);
        EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        // A refused OK must leave the applied record untouched in every field.
        EXPECT_EQ(applied, CodeAttributes{});
    }
}

TEST_F(CodeAttrModelTest, EditNumbersReadLikeTheDialogDoes)
{
    EXPECT_EQ(forms::ReadEditInteger("  42"), 42);
    EXPECT_EQ(forms::ReadEditInteger("+42"), 42);
    EXPECT_EQ(forms::ReadEditInteger("-7"), -7);
    // One sign at most: a second one spoils the whole text, and there is no partial result.
    EXPECT_EQ(forms::ReadEditInteger("+-7"), 0);
    EXPECT_EQ(forms::ReadEditInteger("32767"), 32767);
    EXPECT_EQ(forms::ReadEditInteger("32768"), 0) << "too large for the field reads as 0, never wraps";
    EXPECT_DOUBLE_EQ(forms::ReadEditReal(" 1.5"), 1.5);
    EXPECT_DOUBLE_EQ(forms::ReadEditReal("2"), 2.0);
    EXPECT_DOUBLE_EQ(forms::ReadEditReal("1e1"), 10.0);
    // Words and hexadecimal forms that the standard library's parsers may accept are no numbers
    // here.
    EXPECT_DOUBLE_EQ(forms::ReadEditReal("inf"), 0.0);
    EXPECT_DOUBLE_EQ(forms::ReadEditReal("0x2"), 0.0);
    EXPECT_DOUBLE_EQ(forms::ReadEditReal("1,5"), 0.0);
    EXPECT_EQ(forms::FormatFactor(3.0), "3.0");
    // 1.25 is held exactly in binary, so this is a true tie, and it goes to the even digit.
    EXPECT_EQ(forms::FormatFactor(1.25), "1.2");
}

TEST_F(CodeAttrModelTest, TestWithInvalidValuesPlaysNothing)
{
    Open();
    Type(AttrField::CharSpeed, "2");
    const double before = clock.NowSeconds();
    model.Test();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "The Character Speed must be between 10 and 50.");
    EXPECT_TRUE(output.Events().empty());
    // The clock is virtual and moves on when something plays or waits, so an unchanged time shows
    // that Test gave up before the pattern.
    EXPECT_EQ(clock.NowSeconds(), before);
    EXPECT_EQ(view.inProsignClears, 0);
    // The check comes before the snapshot: a refused Test has taken none, and the next one still
    // has to.
    EXPECT_TRUE(model.SnapshotDue());
}

TEST_F(CodeAttrModelTest, TestPlaysTheWorkingValuesAndPutsTheAppliedRecordBack)
{
    Open();
    Type(AttrField::DurationOfDots, "200");
    Type(AttrField::FreqOfTone, "700");
    CodeAttributes duringPattern;
    // Runs 0.1 s into the pattern and copies the applied record as it is then. If it never ran,
    // the copy would keep the defaults and the checks below would fail.
    pump.At(clock.NowSeconds() + 0.1, [&] { duringPattern = applied; });
    model.Test();

    EXPECT_EQ(applied, CodeAttributes{}) << "the applied record as it was before Test";
    EXPECT_EQ(duringPattern.DurationOfDots, 200);
    EXPECT_EQ(duringPattern.FreqOfTone, 700);
    EXPECT_EQ(view.inProsignClears, 1);
    // Test has taken its snapshot of the applied record, the one it puts back after the pattern.
    EXPECT_FALSE(model.SnapshotDue());
    EXPECT_EQ(model.Snapshot(), CodeAttributes{});

    // "ABC DEF": A is a dot and a dash; the dot lasts the typed 200 ms.
    const std::vector<double> tones = ToneLengthsMs();
    // One tone for each element: A 2, B 4, C 4, D 3, E 1 and F 4.
    ASSERT_EQ(tones.size(), 18u);
    EXPECT_EQ(tones[0], 200.0);
    EXPECT_EQ(tones[1], 237.0);
    ASSERT_FALSE(output.Events().empty());
    EXPECT_EQ(output.Events()[0].frequencyHz, 700);
    // The code speed was derived from the durations and is shown; the working copy keeps it.
    EXPECT_EQ(Shown(AttrField::CodeSpeed), "3");
    EXPECT_EQ(model.Working().DurationOfDots, 200);
    EXPECT_TRUE(view.silver) << "the working durations are custom";

    // Sending afterwards uses the applied values again.
    output.Clear();
    code.SendDot();
    EXPECT_EQ(ToneLengthsMs(), std::vector<double>{79.0});
}

TEST_F(CodeAttrModelTest, StandardTimingIsAChoiceOfTheDialogAndOkKeepsTheFistItHasNoEditFor)
{
    // The fist is set in the Conditions dialog; this dialog shows the timing model's choice.
    applied.FistJitter = 0.1;
    applied.FistDashRatio = 3.5;
    applied.StandardTiming = true;
    Open();
    EXPECT_TRUE(view.standardTiming);
    Type(AttrField::CodeSpeed, "13");
    // OK applies the whole working record, so fields without an edit have to pass through it
    // unchanged.
    model.OK();
    EXPECT_TRUE(applied.StandardTiming);
    EXPECT_EQ(applied.FistJitter, 0.1);
    EXPECT_EQ(applied.FistDashRatio, 3.5);

    // Cleared, OK goes back to the seed's model; Test plays the choice of the box.
    applied.FistJitter = 0.0;
    // No jitter and a plain ratio, so that the tone lengths below depend on the timing model
    // alone.
    applied.FistDashRatio = 3.0;
    Open();
    // Changes the working copy; the applied record keeps its standard timing until OK.
    model.StandardTimingChanged(false);
    Type(AttrField::CodeSpeed, "13");
    Type(AttrField::CharSpeed, "13");
    model.Test();
    ASSERT_FALSE(ToneLengthsMs().empty());
    EXPECT_EQ(ToneLengthsMs()[0], 79.0) << "round(1025 / 13) ms";
    // Without this the first tone would still be the one from the previous Test.
    output.Clear();
    model.StandardTimingChanged(true);
    model.Test();
    ASSERT_FALSE(ToneLengthsMs().empty());
    // The standard model keeps the fraction, 92.308 ms, where the other one rounds to whole
    // milliseconds; hence the tolerance.
    EXPECT_NEAR(ToneLengthsMs()[0], 1200.0 / 13.0, 0.001) << "1200 / 13 ms";
    EXPECT_TRUE(applied.StandardTiming) << "Test puts the applied record back";
    model.StandardTimingChanged(false);
    model.OK();
    EXPECT_FALSE(applied.StandardTiming);
}

TEST_F(CodeAttrModelTest, TestFromTheSpeedsRewritesTheDurationEdits)
{
    Open();
    Type(AttrField::CodeSpeed, "10");
    Type(AttrField::CharSpeed, "20");
    model.Test();
    // round(1025 / 20) = 51. The characters go at 20 and the whole at 10, so the pauses come out
    // longer than 3 and 7 dots, which would be 153 and 357 ms.
    EXPECT_EQ(Shown(AttrField::DurationOfDots), "51");
    EXPECT_EQ(Shown(AttrField::PauseBetweenCharacters), "638");
    EXPECT_EQ(Shown(AttrField::PauseBetweenWords), "1046");
    EXPECT_EQ(applied, CodeAttributes{});
}

TEST_F(CodeAttrModelTest, CancelThenReopenShowsTheAppliedValues)
{
    Open();
    Type(AttrField::CodeSpeed, "20");
    Type(AttrField::DurationOfDashes, "300");
    model.Cancel();
    EXPECT_FALSE(view.open);
    EXPECT_EQ(applied, CodeAttributes{});
    // Cancel applies nothing, and Open starts from a new copy of the applied record, so neither
    // typed value survives.
    Open();
    EXPECT_EQ(Shown(AttrField::CodeSpeed), "3");
    EXPECT_EQ(Shown(AttrField::DurationOfDashes), "237");
    EXPECT_EQ(model.Working(), applied);
}

// OK pressed while the pattern still plays: Test must not put its snapshot back over the applied values.
TEST_F(CodeAttrModelTest, OkDuringTestKeepsWhatOkApplied)
{
    Open();
    Type(AttrField::CodeSpeed, "13");
    // OK runs nested inside Test, half a second into the pattern. When Test gets control back, the
    // dialog is closed and the applied record already holds the new values.
    pump.At(clock.NowSeconds() + 0.5, [&] { model.OK(); });
    model.Test();
    EXPECT_FALSE(view.open);
    EXPECT_EQ(applied.CodeSpeed, 13);
    EXPECT_EQ(applied.PauseBetweenWords, 553);
}

// Options loaded from the main window between two Tests are what the second Test puts back.
TEST_F(CodeAttrModelTest, TestDoesNotRestoreValuesThatOthersReplaced)
{
    Open();
    // The first Test takes a snapshot of the defaults. The second one must not fall back on it
    // after the record has been replaced.
    model.Test();
    CodeAttributes loaded;
    loaded.CodeSpeed = 10;
    engine::Update_Code_Attributes(loaded, 10, 13);
    // Replaced directly, as from outside the dialog: the model isn't told and Open isn't called.
    applied = loaded;
    model.Test();
    EXPECT_EQ(applied, loaded);

    CodeAttributes loadedDuringPattern = loaded;
    loadedDuringPattern.FreqOfTone = 900;
    // This time the record changes between the snapshot and the end of the pattern, when Test
    // would normally put the snapshot back.
    pump.At(clock.NowSeconds() + 0.5, [&] { applied = loadedDuringPattern; });
    model.Test();
    EXPECT_EQ(applied, loadedDuringPattern) << "options loaded while the pattern played stay";
}

} // namespace
