/*
 * Exercises two box selection dialogs, custom and barred characters, that write to one shared
 * selection. Activate() marks the state that Cancel() goes back to, the clicks change the boxes
 * and the generate-only mark, and OK() either accepts them or refuses and leaves the dialog open.
 * The fake view counts what the model asks of its window.
 */
#include "models/SelectionModels.h"

#include "generation/CharacterSelection.h"
#include "platform/core/Beeper.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

using generation::BarredBox;
using generation::CustomBox;

// The dialog's window reduced to what the logic tells it.
class FakeView final : public forms::BoxSelectionView
{
public:
    void ShowBoxes() override {}
    void ShowMarks() override {}
    void SelectionChanged() override { ++selectionChanges; }
    void ClearOtherGenerateOnlyMark() override { ++otherMarksCleared; }
    void CloseDialog() override { closed = true; }

    int selectionChanges = 0;
    int otherMarksCleared = 0;
    bool closed = false;
};

class SelectionModelsTest : public testing::Test
{
protected:
    generation::CharacterSelection selection;
    platform::ScriptedMessageBoxes boxes;
    platform::CountingBeeper beeper;
    FakeView view;
    forms::CustomSelectModel custom{selection, boxes, beeper, view};
};

TEST_F(SelectionModelsTest, CancelPutsBackWhatTheDialogShowedWhenItWasActivated)
{
    // K is checked before activation, so that going back means restoring a box as well as clearing
    // the newly checked M.
    selection.SetCustomBox(CustomBox::K, true);
    custom.Activate();
    const generation::CharacterSelection atActivation = selection;

    custom.BoxClick(CustomBox::K, false);
    custom.BoxClick(CustomBox::M, true);
    custom.GenerateOnlyClick();
    // Makes sure the clicks reached the selection; without a change the comparison after Cancel
    // would prove nothing.
    ASSERT_NE(selection, atActivation);

    custom.Cancel();
    EXPECT_EQ(selection, atActivation);
    EXPECT_FALSE(custom.GenerateOnlyMark());
    EXPECT_TRUE(view.closed);
}

TEST_F(SelectionModelsTest, GenerateOnlyWithNothingSelectedIsRefusedAndTheDialogStaysOpen)
{
    custom.Activate();
    custom.GenerateOnlyClick();

    EXPECT_FALSE(custom.OK());
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(beeper.Beeps(), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, forms::CustomTraits::kNothingSelectedMessage);
}

TEST_F(SelectionModelsTest, GenerateOnlyOfOneDialogClearsTheOthersOnOk)
{
    // The barred dialog shares the selection but has a view of its own, so the count on the
    // fixture's view comes from the custom dialog alone.
    FakeView barredView;
    forms::BarChrModel barred{selection, boxes, beeper, barredView};
    barred.Activate();
    barred.BoxClick(BarredBox::R1, true);
    barred.GenerateOnlyClick();
    ASSERT_TRUE(barred.OK());
    ASSERT_TRUE(selection.BarredOnly);

    custom.Activate();
    custom.BoxClick(CustomBox::E, true);
    custom.GenerateOnlyClick();
    EXPECT_TRUE(custom.OK());
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(selection.CustomOnly);
    EXPECT_FALSE(selection.BarredOnly);
    EXPECT_EQ(view.otherMarksCleared, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(beeper.Beeps(), 0);
}

} // namespace
