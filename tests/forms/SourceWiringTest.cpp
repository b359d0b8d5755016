// The practice-text sources and the sprint in the main window: their menu items open their windows, File
// > New makes the page of the source in force (and of the Koch lesson's characters), OK keeps the source
// for the next start, and the weak-character option brings a missed character more often.

#include "MainWindowWithCourse.h"
#include "Mnemonics.h"
#include "forms/MainMenus.h"
#include "forms/PracticeTextForm.h"
#include "forms/PracticeWindows.h"
#include "forms/SourceWindows.h"
#include "forms/SprintForm.h"
#include "forms/VNTLMain.h"
#include "practice/KochCourse.h"
#include "sources/SourceSettings.h"
#include "sources/WordLists.h"

#include <QAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using sources::SourceKind;

class SourceWiring : public testing_support::MainWindowWithCourse
{
protected:
    void SetUp() override
    {
        MainWindowWithCourse::SetUp();
        std::filesystem::create_directories(File("config"));
        std::filesystem::create_directories(File("data"));
    }
    void Choose(SourceKind kind, bool weak = false)
    {
        sources::SourceSettings settings;
        settings.Kind = kind;
        settings.WeakCharacters = weak;
        form->Sources().Confirm(settings);
    }
    /// File > New, and the code window's words.
    std::vector<std::string> NewPage()
    {
        form->Menus().MenuItem("New1")->trigger();
        std::vector<std::string> items;
        for (int n = 1; n <= documents::TextLines::kLines; ++n) {
            const std::string& line = app.textLines.Line(n);
            for (std::size_t start = 0; start < line.size();) {
                const std::size_t end = std::min(line.find(' ', start), line.size());
                if (end > start)
                    items.push_back(line.substr(start, end - start));
                start = end + 1;
            }
        }
        return items;
    }
};

TEST_F(SourceWiring, TheMenuItemsOpenTheirWindows)
{
    form->Menus().MenuItem("PracticeText1")->trigger();
    ASSERT_NE(form->Sources().PracticeTextForm(), nullptr);
    EXPECT_TRUE(form->Sources().PracticeTextForm()->isVisible());
    form->Menus().MenuItem("CallsignSprint2")->trigger();
    ASSERT_NE(form->Sources().SprintForm(), nullptr);
    EXPECT_TRUE(form->Sources().SprintForm()->isVisible());
}

// Alt and a letter reach one control: no two captions of a window underline the same letter.
TEST_F(SourceWiring, EachWindowsMnemonicsAreItsOwn)
{
    form->Sources().PracticeText1Click();
    form->Sources().CallsignSprint1Click();
    for (const QWidget* window : std::initializer_list<const QWidget*>{form->Sources().PracticeTextForm(),
                                                                       form->Sources().SprintForm()}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const forms_test::Mnemonics mnemonics = forms_test::MnemonicsOf(*window);
        EXPECT_EQ(mnemonics.Clashes, std::vector<QString>{});
        EXPECT_GT(mnemonics.Owners.size(), 5u);
    }
}

TEST_F(SourceWiring, NewMakesAPageOfTheSourceInForceAndOKKeepsIt)
{
    Choose(SourceKind::Words);
    const std::vector<std::string> words = NewPage();
    ASSERT_FALSE(words.empty());
    std::set<std::string> shipped(sources::CommonWords().begin(), sources::CommonWords().end());
    shipped.insert(sources::CwAbbreviations().begin(), sources::CwAbbreviations().end());
    for (const std::string& w : words)
        ASSERT_TRUE(shipped.count(w)) << w;

    Choose(SourceKind::Qsos);
    const std::vector<std::string> qso = NewPage();
    EXPECT_NE(std::find(qso.begin(), qso.end(), "<SK>"), qso.end());
    EXPECT_TRUE(services.messageBoxes.Shown().empty());

    // Kept for the next start, beside the lesson file.
    EXPECT_EQ(sources::ReadSourceSettings(File("config/practice-source.txt")).Value.Kind, SourceKind::Qsos);
}

TEST_F(SourceWiring, WordsNeedNoGroupSelectionAndALessonTooSmallForThemFallsBackToItsGroups)
{
    // "Characters from the keyboard" leaves New without random groups; words come all the same.
    app.characterSelection.RandomCharacters = false;
    Choose(SourceKind::Callsigns);
    EXPECT_FALSE(NewPage().empty());
    app.characterSelection.RandomCharacters = true;

    form->Practice().ChooseKochLesson(1);
    Choose(SourceKind::Words);
    const std::vector<std::string> groups = NewPage();
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
    EXPECT_NE(services.messageBoxes.Shown()[0].text.find("Koch lesson"), std::string::npos);
    for (const std::string& g : groups)
        ASSERT_EQ(g.find_first_not_of("km"), std::string::npos) << g;
}

TEST_F(SourceWiring, WithTheOptionOnAMissedCharacterComesMoreOften)
{
    form->Practice().ChooseKochLesson(2); // K M R
    {
        std::ofstream history(File("data/history.txt"));
        history << "2027-01-03\t10:00\tKoch lesson 2\t20\t25\t66.6\t20\t10\t0\t0\t"
                   "4B:10:10:0:0 4D:10:10:0:0 52:10:0:10:0\r\n";
    }
    const auto count = [](const std::vector<std::string>& items, char c) {
        int n = 0;
        for (const std::string& item : items)
            n += static_cast<int>(std::count(item.begin(), item.end(), c));
        return n;
    };
    Choose(SourceKind::Groups, false);
    const std::vector<std::string> plain = NewPage();
    Choose(SourceKind::Groups, true);
    const std::vector<std::string> weighted = NewPage();
    // 5000 characters. The lesson's new character R comes twice as often as K and M (2 of 4 parts); missed
    // every time, it weighs 5, four parts more (6 of 8), and K and M keep their weight of 1.
    EXPECT_NEAR(count(plain, 'r'), 5000 * 2 / 4, 150);
    EXPECT_NEAR(count(weighted, 'r'), 5000 * 6 / 8, 150);
    EXPECT_NEAR(count(weighted, 'k'), 5000 / 8, 100);
    EXPECT_NEAR(count(weighted, 'm'), 5000 / 8, 100);

    const std::vector<sources::CharacterWeight> table = form->Sources().Weights();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].Character, 'R');
    EXPECT_EQ(table[2].Weight, sources::kHighestWeight);
}

} // namespace
