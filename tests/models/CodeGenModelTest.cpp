/*
 * Checks that the edits made in a group selection dialog stay inside its model until OK copies
 * them to the shared selection. The fixture gives one model a selection, scripted message boxes, a
 * counting beeper and a view that records calls, and Edit() opens the model and makes the same two
 * changes for each scenario. The tests then end the dialog by Cancel, by the custom entry or by
 * OK, and look at the selection, the view and the boxes.
 */
#include "models/CodeGenModel.h"

#include "generation/CharacterSelection.h"
#include "platform/core/Beeper.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

class FakeView final : public forms::CodeGenView
{
public:
    void ShowControls() override {}
    void SelectionChanged() override { ++selectionChanges; }
    void CloseDialog() override { closed = true; }
    void OpenCustomSelection() override { customOpened = true; }

    int selectionChanges = 0;
    bool closed = false;
    bool customOpened = false;
};

class CodeGenModelTest : public testing::Test
{
protected:
    // Group Selection edits as a user would: letters off, complete prosigns on.
    void Edit()
    {
        model.Open();
        model.LetterCheckBoxClick(false);
        model.CompleteProsignBtnClick();
    }

    generation::CharacterSelection selection;
    platform::ScriptedMessageBoxes boxes;
    platform::CountingBeeper beeper;
    FakeView view;
    // Stays below the four members it is built from, since members are constructed in the order of
    // their declaration.
    forms::CodeGenModel model{selection, boxes, beeper, view};
};

TEST_F(CodeGenModelTest, EditsStayPendingUntilOkAndCancelOrTheCustomEntryDropsThem)
{
    const generation::CharacterSelection before = selection;
    Edit();
    EXPECT_EQ(selection, before) << "nothing is committed before OK";
    model.Cancel();
    EXPECT_EQ(selection, before);
    EXPECT_TRUE(view.closed);

    Edit();
    model.Customselection1Click();
    EXPECT_EQ(selection, before);
    EXPECT_TRUE(view.customOpened);

    Edit();
    model.OK();
    EXPECT_FALSE(selection.Letters);
    // A single click on the complete prosigns button has to leave both prosign flags set.
    EXPECT_TRUE(selection.Prosigns);
    EXPECT_TRUE(selection.CompleteProsigns);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CodeGenModelTest, OkWhileOtherSettingsTakePrecedenceCommitsAndSaysSo)
{
    struct Case
    {
        const char* name;
        bool customActive;
        bool barredOnly;
        const char* mentions;
    };
    constexpr Case kCases[] = {
        {"custom selection", true, false, "'Custom Selection'"},
        {"barred only", false, true, "'Generate Barred Characters Only'"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The OK of the case before left its edits in the shared selection, so each case starts
        // from a fresh one.
        selection = {};
        boxes.Clear();
        selection.CustomActive = c.customActive;
        selection.BarredOnly = c.barredOnly;
        // The beeper keeps counting across the cases, so the test compares with the count before:
        // 0 to 1, then 1 to 2.
        const int beeps = beeper.Beeps();
        Edit();
        model.OK();
        EXPECT_FALSE(selection.Letters);
        EXPECT_EQ(beeper.Beeps(), beeps + 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find(c.mentions), std::string::npos) << boxes.Shown()[0].text;
    }
}

} // namespace
