// The Practice Text dialog: it shows the settings in force, enables what the chosen source uses, gives the
// settings to OK only, and shows the weak-character table.

#include "forms/PracticeTextForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using forms::TPracticeTextForm;
using sources::SourceKind;

// The callbacks given to the dialog capture this and use the three members above it, so form is
// declared last: it is built after them and destroyed before them.
struct Fixture
{
    // Empty until OK calls back, which tells "nothing confirmed" from "default settings
    // confirmed".
    std::optional<sources::SourceSettings> confirmed;
    std::vector<sources::CharacterWeight> weights = {
        {'M', 50.0, 10, 3}, {'K', 100.0, 10, 1}, {'S', std::nullopt, 0, 1}};
    // Read when the dialog asks for a file, so a test can set it after the dialog is open.
    std::optional<std::string> chosenList;
    TPracticeTextForm form{{[this](const sources::SourceSettings& s) { confirmed = s; },
                            [this](const std::string&) { return chosenList; },
                            [this] { return weights; },
                            {}}};
};

TEST(PracticeTextForm, OKGivesTheSettingsShownAndCancelDropsTheChanges)
{
    Fixture f;
    sources::SourceSettings settings;
    settings.Kind = SourceKind::Qsos;
    settings.Style = sources::QsoStyle::Contest;
    settings.UserListFile = "/home/someone/words.txt";
    f.form.Open(settings);
    EXPECT_EQ(f.form.Shown(), settings);

    // Two controls are changed, so the reopening below has to put both back.
    f.form.SourceButton(SourceKind::Words)->click();
    f.form.WeakCheckBox()->setChecked(true);
    f.form.findChild<QPushButton*>(QStringLiteral("CancelBitBtn"))->click();
    EXPECT_FALSE(f.confirmed);

    f.form.Open(settings);
    EXPECT_EQ(f.form.Shown(), settings) << "Cancel kept nothing of the changes";
    f.form.SourceButton(SourceKind::Callsigns)->click();
    f.form.OKBitBtnClick();
    ASSERT_TRUE(f.confirmed);
    // Only Kind differs: the Contest style and the user's list must come through OK although
    // Callsigns is now chosen.
    settings.Kind = SourceKind::Callsigns;
    EXPECT_EQ(*f.confirmed, settings);
}

TEST(PracticeTextForm, OnlyWhatTheChosenSourceUsesIsEnabled)
{
    Fixture f;
    f.form.Open({});
    auto* common = f.form.findChild<QCheckBox*>(QStringLiteral("CommonWordsCheckBox"));
    auto* contest = f.form.findChild<QRadioButton*>(QStringLiteral("ContestRadioButton"));
    struct Case
    {
        SourceKind kind;
        bool words;
        bool qsos;
    };
    // The cases run in order on one open dialog, so Callsigns after Words also checks that the
    // common words box is disabled again.
    constexpr Case kCases[] = {{SourceKind::Groups, false, false},
                               {SourceKind::Words, true, false},
                               {SourceKind::Callsigns, false, false},
                               {SourceKind::Qsos, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        f.form.SourceButton(c.kind)->click();
        EXPECT_EQ(common->isEnabled(), c.words);
        EXPECT_EQ(contest->isEnabled(), c.qsos);
    }
}

TEST(PracticeTextForm, BrowseChoosesTheUsersListAndTheTableShowsEveryWeight)
{
    Fixture f;
    f.form.Open({});
    // A click on a disabled button does nothing in Qt, so the source is chosen before Browse is
    // clicked.
    f.form.SourceButton(SourceKind::Words)->click();
    f.chosenList = "/home/someone/calls.txt";
    f.form.findChild<QPushButton*>(QStringLiteral("BrowseBitBtn"))->click();
    EXPECT_EQ(f.form.Shown().UserListFile, "/home/someone/calls.txt");

    QTableWidget* table = f.form.WeightTable();
    // Stops the test on a wrong row count, since item() gives null for a cell that does not exist.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("M"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("50 % of 10"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("3"));
    // Row 2 is S, with no percentage and 0 sent: words replace the "50 % of 10" form, while its
    // weight of 1 still shows.
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("not sent yet"));
    EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("1"));
}

} // namespace
