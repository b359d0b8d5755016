/*
 * Generates practice pages from fixed seeds and checks which characters they hold, how groups are
 * built and how selections override one another. Most tests set up a CharacterSelection, pass it
 * through Generate, cut the page up with Groups and Tokens, and compare the set of tokens seen
 * with the set expected. One test rebuilds pages draw by draw from PracticeRandom, and another
 * holds recorded lines, so a change in how draws are used shows up even when the characters stay
 * right. Selections that cannot fill a group must be refused with a message instead of drawing
 * without end.
 */
#include "generation/Generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using generation::BarredBox;
using generation::CharacterSelection;
using generation::CustomBox;

// A selection with no group character type, no barred and no custom selection.
CharacterSelection Empty()
{
    CharacterSelection s;
    // These three are on by default, so a test that starts from here turns on just what it is
    // about.
    s.Letters = s.Numbers = s.Punctuation = false;
    return s;
}

// A page's lines, the first at index 0.
using Page = std::vector<std::string>;

// For selections that must succeed; refusals are tested on GeneratePracticeText directly. The
// fixed default seed makes the page the same in each run.
Page Generate(const CharacterSelection& s, std::string_view font = "Courier New", std::uint32_t seed = 12345)
{
    generation::GenerationResult result = generation::GeneratePracticeText(s, font, seed);
    EXPECT_TRUE(result.Generated) << result.Message;
    EXPECT_TRUE(result.Message.empty());
    // Lines is a member of a local, not a local itself, so a plain return would copy it.
    return std::move(result.Lines);
}

// The 1000 groups of a page, after checking the page's shape: 100 lines of 59 characters, ten groups of
// five separated by single spaces.
std::vector<std::string> Groups(const Page& lines)
{
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(generation::kPracticeLines));
    // The ASSERT macros need a void function, so the check is repeated as a plain test. The empty
    // result makes the callers' set comparisons fail without indexing a page of the wrong size.
    if (lines.size() != static_cast<std::size_t>(generation::kPracticeLines))
        return {};
    std::vector<std::string> groups;
    for (int n = 1; n <= generation::kPracticeLines; ++n) {
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        // Ten groups of 5 and nine spaces between them make 59.
        EXPECT_EQ(line.size(), 59u) << "line " << n;
        if (line.size() != 59u)
            return {};
        for (int g = 0; g < generation::kGroupsPerLine; ++g) {
            // Cut by position, not at spaces, because a group may itself end in a space. Group g
            // starts at 6 * g: the last one, g = 9, covers 54 to 58 and has no separator after it.
            groups.push_back(line.substr(static_cast<std::size_t>(6 * g), 5));
            if (g < generation::kGroupsPerLine - 1) {
                EXPECT_EQ(line[static_cast<std::size_t>(6 * g + 5)], ' ') << "line " << n;
            }
        }
    }
    return groups;
}

// A group split into its prosigns and single characters, with the position each starts at.
struct Token
{
    std::string text;
    int position;
};

std::vector<Token> Tokens(const std::string& group)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < group.size();) {
        // A prosign is written as two letters in angle brackets, four characters in all, so
        // "K<AR>" splits into "K" at 0 and "<AR>" at 1. One cut short by the group's end would
        // come out as a shorter token and fail the comparisons.
        const std::size_t length = group[i] == '<' ? 4 : 1;
        tokens.push_back({group.substr(i, length), static_cast<int>(i)});
        i += length;
    }
    return tokens;
}

// Every token of the page, counted.
std::map<std::string, int> TokenCounts(const std::vector<std::string>& groups)
{
    std::map<std::string, int> counts;
    for (const std::string& group : groups)
        for (const Token& t : Tokens(group))
            ++counts[t.text];
    return counts;
}

// Gives characters the same form as the tokens of a page, one string each, so the two sets compare
// directly.
std::set<std::string> Singles(std::string_view characters)
{
    std::set<std::string> set;
    for (char c : characters)
        set.insert(std::string(1, c));
    return set;
}

// Drops the counts and keeps which tokens occurred. Comparing this set for equality finds both a
// token that should not be there and one that never came up.
std::set<std::string> Keys(const std::map<std::string, int>& counts)
{
    std::set<std::string> keys;
    for (const auto& entry : counts)
        keys.insert(entry.first);
    return keys;
}

TEST(PracticeRandom, KnownSequenceAndSeed)
{
    generation::PracticeRandom random(0);
    // Pins the generator's arithmetic from seed 0; the page tests below rest on this sequence
    // staying as it is.
    const int kFirst[] = {0, 8, 219, 51, 69, 171};
    for (int expected : kFirst)
        EXPECT_EQ(random.Draw(), expected);
    // From the top byte down the seed holds seconds, hundredths, hours and minutes. The next line
    // shows it in hex: 59 is 3B, 99 is 63, 23 is 17 and 59 is 3B again.
    EXPECT_EQ(generation::SeedFromTimeOfDay({13, 45, 30, 99}), (((30u * 256 + 99) << 16) | (13u * 256 + 45)));
    EXPECT_EQ(generation::SeedFromTimeOfDay({23, 59, 59, 99}), 0x3B63173Bu);
}

TEST(PracticeRandom, LocalTimeOfDayIsInRange)
{
    const generation::TimeOfDay t = generation::LocalTimeOfDay();
    EXPECT_TRUE(t.Hours >= 0 && t.Hours <= 23);
    EXPECT_TRUE(t.Minutes >= 0 && t.Minutes <= 59);
    // 60 is let through because a clock may report a leap second.
    EXPECT_TRUE(t.Seconds >= 0 && t.Seconds <= 60);
    EXPECT_TRUE(t.Hundredths >= 0 && t.Hundredths <= 99);
}

TEST(GeneratePracticeText, LettersOnly)
{
    CharacterSelection s = Empty();
    s.Letters = true;
    const std::map<std::string, int> counts = TokenCounts(Groups(Generate(s)));
    // A page has 5000 characters, enough for all 26 letters to turn up with this seed.
    EXPECT_EQ(Keys(counts), Singles("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

TEST(GeneratePracticeText, DefaultSelection)
{
    const std::map<std::string, int> counts = TokenCounts(Groups(Generate(CharacterSelection())));
    // The default punctuation is the short set of five marks, as modes 'A' and 'a' give it below.
    EXPECT_EQ(Keys(counts), Singles("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,./=?"));
}

TEST(GeneratePracticeText, BarredMixIn)
{
    CharacterSelection s = Empty();
    s.Letters = true;
    s.SetBarredBox(BarredBox::A, true);
    s.SetBarredBox(BarredBox::S2, true);
    // The boxes are confirmed after they are set. With barred characters mixed in, the ordinary
    // letters are written in lower case, which leaves upper case to mark the barred ones; box S2
    // appears as a plain S.
    s.ConfirmBarredSelection();
    const std::map<std::string, int> counts = TokenCounts(Groups(Generate(s)));
    EXPECT_EQ(Keys(counts), Singles("abcdefghijklmnopqrstuvwxyzAS"));
}

TEST(GeneratePracticeText, Punctuation)
{
    struct Case
    {
        char mode;
        const char* admitted;
    };
    // The mode's case makes no difference. The larger set includes the paragraph mark, as byte B6
    // here because Generate's default font is not "Terminal".
    const Case kCases[] = {
        {'A', ",./=?"},
        {'a', ",./=?"},
        {'C', ",./=?\"$'()+-:;_\xB6"},
        {'c', ",./=?\"$'()+-:;_\xB6"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        CharacterSelection s = Empty();
        s.Punctuation = true;
        s.PunctuationMode = c.mode;
        EXPECT_EQ(Keys(TokenCounts(Groups(Generate(s)))), Singles(c.admitted));
    }
}

TEST(GeneratePracticeText, GroupModeProsigns)
{
    struct Case
    {
        bool complete;
        const char* codeSet;
        std::set<std::string> prosigns;
    };
    // CompleteProsigns chooses between eleven prosigns and four. The code set "BarChrUpperCase"
    // turns the prosigns to lower case, while the letters stay in upper case.
    const Case kCases[] = {
        {true,
         "Standard",
         {"<AS>", "<AR>", "<BT>", "<CL>", "<SK>", "<KN>", "<DN>", "<SN>", "<KA>", "<AL>", "<HH>"}},
        {true,
         "BarChrUpperCase",
         {"<as>", "<ar>", "<bt>", "<cl>", "<sk>", "<kn>", "<dn>", "<sn>", "<ka>", "<al>", "<hh>"}},
        {false, "Standard", {"<DN>", "<AR>", "<SK>", "<BT>"}},
        {false, "BarChrUpperCase", {"<dn>", "<ar>", "<sk>", "<bt>"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.complete << " " << c.codeSet);
        CharacterSelection s = Empty();
        s.Letters = true;
        s.Prosigns = true;
        s.CompleteProsigns = c.complete;
        s.CodeSet = c.codeSet;
        std::set<std::string> seen;
        for (const std::string& group : Groups(Generate(s))) {
            int prosigns = 0;
            for (const Token& t : Tokens(group)) {
                if (t.text.size() == 1) {
                    EXPECT_TRUE(t.text[0] >= 'A' && t.text[0] <= 'Z') << group;
                    continue;
                }
                ++prosigns;
                seen.insert(t.text);
                // Four characters fit a group of five at position 0 or 1 and nowhere later. That
                // is also why a group cannot hold two prosigns.
                EXPECT_LE(t.position, 1) << group;
            }
            EXPECT_LE(prosigns, 1) << group;
        }
        // Equality shows that each prosign of the set occurs somewhere on the page, and that no
        // other does.
        EXPECT_EQ(seen, c.prosigns);
    }
}

TEST(GeneratePracticeText, CustomProsignsOnly)
{
    struct Case
    {
        const char* name;
        std::function<void(CharacterSelection&)> set;
    };
    // Each change is applied after the custom selection is confirmed, so the last case overwrites
    // the flag that the confirmation has just worked out.
    const Case kCases[] = {
        {"custom only", [](CharacterSelection& s) { s.CustomOnly = true; }},
        {"barred set empty", [](CharacterSelection&) {}},
        // Boxes changed after the flag was last recomputed: the groups still fill.
        {"stale flag", [](CharacterSelection& s) { s.CustomProsignsOnly = false; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CharacterSelection s;
        s.SetCustomBox(CustomBox::KN, true);
        s.SetCustomBox(CustomBox::HH, true);
        s.ConfirmCustomSelection();
        c.set(s);
        const Page lines = Generate(s);
        std::set<std::string> seen;
        for (const std::string& group : Groups(lines)) {
            // With no single character to draw, the fifth place is filled with a space, as in
            // "<kn> ".
            EXPECT_EQ(group.back(), ' ') << group;
            seen.insert(group.substr(0, 4));
        }
        EXPECT_EQ(seen, (std::set<std::string>{"<kn>", "<hh>"}));
        // The filling space and the separator after it stand side by side, so the line has double
        // spaces.
        EXPECT_NE(lines[0].find("  "), std::string::npos);
    }
}

TEST(GeneratePracticeText, CustomIgnoresTheGroupSelection)
{
    CharacterSelection s; // letters, numbers and punctuation on
    // Group prosigns are on as well as the default characters, yet none of them may appear: a
    // custom selection replaces the group selection and is not added to it.
    s.Prosigns = true;
    s.SetCustomBox(CustomBox::E, true);
    s.SetCustomBox(CustomBox::Digit5, true);
    s.SetCustomBox(CustomBox::AR, true);
    s.ConfirmCustomSelection();
    std::set<std::string> seen;
    for (const std::string& group : Groups(Generate(s)))
        for (const Token& t : Tokens(group)) {
            seen.insert(t.text);
            if (t.text.size() == 4) {
                // The position limit for prosigns holds for custom ones too.
                EXPECT_LE(t.position, 1) << group;
            }
        }
    EXPECT_EQ(seen, (std::set<std::string>{"e", "5", "<ar>"}));
}

TEST(GeneratePracticeText, ParagraphMarkByFont)
{
    struct Case
    {
        const char* font;
        char written;
    };
    // The font name is compared with its case: "terminal" gets the same byte as "Courier New", and
    // just "Terminal" gets 14 hex.
    const Case kCases[] = {{"Terminal", '\x14'}, {"Courier New", '\xB6'}, {"terminal", '\xB6'}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.font);
        CharacterSelection s;
        s.SetCustomBox(CustomBox::Par, true);
        s.SetCustomBox(CustomBox::T, true);
        s.ConfirmCustomSelection();
        // The inner braces make a string of one character out of the byte.
        EXPECT_EQ(Keys(TokenCounts(Groups(Generate(s, c.font)))), (std::set<std::string>{"t", {c.written}}));
    }
}

TEST(GeneratePracticeText, BarredOnlyOverridesEverything)
{
    // Default characters, prosigns and a confirmed custom selection are all in place, so each has
    // to give way to BarredOnly. Box V1 appears as a plain V.
    CharacterSelection s;
    s.Prosigns = true;
    s.SetCustomBox(CustomBox::E, true);
    s.ConfirmCustomSelection();
    s.SetBarredBox(BarredBox::V1, true);
    s.SetBarredBox(BarredBox::Z, true);
    s.ConfirmBarredSelection();
    s.BarredOnly = true;
    EXPECT_EQ(Keys(TokenCounts(Groups(Generate(s)))), Singles("VZ"));
}

// The page straight from PracticeRandom, one draw at a time: accept gives the text a value appends to a
// group of the given length ("" when the draw is discarded).
std::vector<std::string> ReferencePage(std::uint32_t seed, const std::function<std::string(int, int)>& accept)
{
    // One source serves the whole page and is not restarted for a line or group, so a single draw
    // too many or too few shifts everything after it.
    generation::PracticeRandom random(seed);
    std::vector<std::string> page;
    for (int n = 0; n < generation::kPracticeLines; ++n) {
        std::string line;
        for (int g = 0; g < generation::kGroupsPerLine; ++g) {
            std::string group;
            // Discarded draws add nothing and the loop goes on, so accept must admit at least one
            // value that completes a group, or this does not end. It is told the length so far
            // because a prosign is acceptable early in a group but not later.
            while (group.size() < 5)
                group += accept(random.Draw(), static_cast<int>(group.size()));
            line += (g > 0 ? " " : "") + group.substr(0, 5);
        }
        page.push_back(line);
    }
    return page;
}

TEST(GeneratePracticeText, FollowsTheRandomSourceDrawByDraw)
{
    struct Case
    {
        const char* name;
        std::function<void(CharacterSelection&)> set;
        std::function<std::string(int, int)> accept;
    };
    const Case kCases[] = {
        {"letters", [](CharacterSelection& s) { s.Letters = true; },
         [](int v, int) { return v >= 'A' && v <= 'Z' ? std::string(1, static_cast<char>(v)) : ""; }},
        {"two custom letters",
         [](CharacterSelection& s) {
             // Setting the boxes is enough to bring the custom selection into use here; it is not
             // confirmed first.
             s.SetCustomBox(CustomBox::K, true);
             s.SetCustomBox(CustomBox::M, true);
         },
         [](int v, int) { return v == 'k' || v == 'm' ? std::string(1, static_cast<char>(v)) : ""; }},
        {"letters and complete prosigns",
         [](CharacterSelection& s) { s.Letters = s.Prosigns = s.CompleteProsigns = true; },
         [](int v, int length) {
             // Draws 1 to 11 index the prosign table directly. With "AB" already in the group the
             // length is 2, so a draw of 3 is discarded and not kept for the next group. A draw of
             // 0 is neither prosign nor letter and is discarded too.
             if (v >= 1 && v <= 11)
                 return length <= 1 ? std::string(generation::ProsignTable[static_cast<std::size_t>(v)]) : "";
             return v >= 'A' && v <= 'Z' ? std::string(1, static_cast<char>(v)) : "";
         }},
    };
    for (const Case& c : kCases) {
        // Includes both ends of the 32-bit range, where a slip in the seed arithmetic would be
        // likeliest to show.
        for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            CharacterSelection s = Empty();
            c.set(s);
            const Page lines = Generate(s, "Courier New", seed);
            const std::vector<std::string> expected = ReferencePage(seed, c.accept);
            // Fatal, so that the loop below does not index past the end of either page.
            ASSERT_EQ(lines.size(), expected.size());
            for (int n = 1; n <= generation::kPracticeLines; ++n)
                ASSERT_EQ(lines[static_cast<std::size_t>(n - 1)], expected[static_cast<std::size_t>(n - 1)])
                    << "line " << n;
        }
    }
}

TEST(GeneratePracticeText, SameSeedSamePage)
{
    const CharacterSelection s;
    const Page first = Generate(s, "Courier New", 777);
    const Page again = Generate(s, "Courier New", 777);
    // A seed differing by one must already give another page, which shows that the seed is used at
    // all.
    const Page other = Generate(s, "Courier New", 778);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// None of these selections can fill five places, so drawing would go on for ever. The generator
// has to notice this, return no lines, and name in its message the part of the selection that is
// at fault.
TEST(GeneratePracticeText, SelectionsThatCompleteNoGroupEndAtOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(CharacterSelection&)> set;
        const char* mentions;
    };
    const Case kCases[] = {
        {"barred only, none selected", [](CharacterSelection& s) { s.BarredOnly = true; },
         "Generate Barred Characters Only"},
        {"custom set emptied",
         [](CharacterSelection& s) {
             // Switching the box on and off again leaves the custom selection in use but with
             // nothing in it, which is not the same as having none.
             s.SetCustomBox(CustomBox::A, true);
             s.SetCustomBox(CustomBox::A, false);
         },
         "Custom Selection"},
        {"custom prosigns with a barred set not in use",
         [](CharacterSelection& s) {
             // The barred set is not empty but is out of use, so it supplies no character for the
             // fifth place. Spaces do not fill it either, unlike in the test of custom prosigns,
             // where no barred box is on.
             s.SetBarredBox(BarredBox::B, true);
             s.BarredActive = false;
             s.SetCustomBox(CustomBox::SK, true);
             s.ConfirmCustomSelection();
         },
         "Custom Selection"},
        {"unknown punctuation mode",
         [](CharacterSelection& s) {
             s.Punctuation = true;
             // A mode the generator does not know admits no punctuation, and nothing else is
             // selected.
             s.PunctuationMode = 'X';
         },
         "Group Selection"},
        {"prosigns alone",
         [](CharacterSelection& s) {
             // A prosign leaves one place over, and the group selection has no single character
             // for it. Group prosigns are not filled up with a space as custom ones are.
             s.Prosigns = true;
             s.CompleteProsigns = true;
         },
         "Group Selection"},
        {"barred active with an empty set", [](CharacterSelection& s) { s.BarredActive = true; },
         "Barred Characters"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CharacterSelection s = Empty();
        c.set(s);
        // Called directly because Generate expects success.
        const generation::GenerationResult result = generation::GeneratePracticeText(s, "Terminal", 1);
        EXPECT_FALSE(result.Generated);
        // Looks for a fragment, so the rest of the wording may change.
        EXPECT_NE(result.Message.find(c.mentions), std::string::npos) << result.Message;
        EXPECT_TRUE(result.Lines.empty());
    }
}

// A custom selection of K, M and R, as a Koch lesson makes it.
CharacterSelection KochLike()
{
    // Starts from the default, with letters on; the confirmed custom selection takes their place,
    // and the pages hold k, m and r in lower case.
    CharacterSelection s;
    s.SetCustomBox(CustomBox::K, true);
    s.SetCustomBox(CustomBox::M, true);
    s.SetCustomBox(CustomBox::R, true);
    s.ConfirmCustomSelection();
    return s;
}

TEST(Generator, PagesWithoutEmphasisAreTheOnesDrawnBefore)
{
    // Pages of seed 12345 as the generator drew them before it had an emphasis: the random source and the
    // draws it takes must not change for any selection that is not a Koch lesson.
    struct Case
    {
        const char* name;
        CharacterSelection selection;
        const char* first;
        const char* last;
    };
    // First and last lines are both recorded: the last one depends on all the draws before it, so
    // an extra or missing draw anywhere on the page would be expected to change it.
    const Case kCases[] = {
        {"start selection", CharacterSelection{},
         "IWQ=0 HG56A 1Q5I1 =5=18 2J,VV 6LAJK V83LU 0=/2N WXUJ7 /63UP",
         "X14X6 V3E58 =KL4Y =KPDH G=ZVR OQ8H8 .97T7 C7HZY XLNH0 M4DH6"},
        {"custom K, M, R", KochLike(), "kkrrk rrmkm rrkrk kmkmm mmmmm rrkmk krrmk rrrkm kmkrk kmkkk",
         "mkkmm rmrrr rmkrk kmmrk kmrrm mkkmm mkkkk mrrmk krkrm kkrkk"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // No emphasis can be written in two ways, as a default value or as a character with an
        // extra weight of 0, and both must leave the page untouched.
        for (const generation::Emphasis& none : {generation::Emphasis{}, generation::Emphasis{'r', 0}}) {
            const generation::GenerationResult result =
                generation::GeneratePracticeText(c.selection, "Courier", 12345u, none);
            ASSERT_TRUE(result.Generated);
            ASSERT_EQ(result.Lines.size(), static_cast<std::size_t>(generation::kPracticeLines));
            EXPECT_EQ(result.Lines[0], c.first);
            EXPECT_EQ(result.Lines[99], c.last);
            // Generate passes no emphasis at all and has 12345 as its default seed, so this
            // compares the two ways of calling over the whole page.
            EXPECT_EQ(result.Lines, Generate(c.selection, "Courier"));
        }
    }
}

TEST(Generator, AnEmphasisedCharacterComesTwiceAsOften)
{
    generation::GenerationResult result =
        generation::GeneratePracticeText(KochLike(), "Courier", 777u, generation::Emphasis{'r', 1});
    ASSERT_TRUE(result.Generated);
    std::map<char, int> counts;
    for (const std::string& group : Groups(result.Lines))
        for (const char c : group)
            ++counts[c];
    // Checked before the lookups below, because operator[] would add a missing character to the
    // map with a count of 0.
    ASSERT_EQ(counts.size(), 3u);
    // 5000 characters: r has weight 2 of 4, k and m 1 of 4 each.
    EXPECT_NEAR(counts['r'], 2500, 150);
    // The seed is fixed, so the result does not vary. The margins are about four standard
    // deviations: for k, the root of 5000 * 1/4 * 3/4 is about 31, against 120.
    EXPECT_NEAR(counts['k'], 1250, 120);
    EXPECT_NEAR(counts['m'], 1250, 120);

    // A character the selection does not admit is not brought in.
    result = generation::GeneratePracticeText(KochLike(), "Courier", 777u, generation::Emphasis{'z', 1});
    ASSERT_TRUE(result.Generated);
    for (const std::string& group : Groups(result.Lines))
        EXPECT_EQ(group.find('z'), std::string::npos);
}

TEST(Generator, SeveralEmphasesEachTakeTheirOwnWeightAndShareWhatIsLeft)
{
    // k weighs 4 (3 extra), r 2 (1 extra), m 1: of 7 parts, 5000 characters.
    const generation::Emphasis emphases[] = {{'k', 3}, {'r', 1}};
    generation::GenerationResult result =
        generation::GeneratePracticeText(KochLike(), "Courier", 777u, emphases);
    ASSERT_TRUE(result.Generated);
    std::map<char, int> counts;
    for (const std::string& group : Groups(result.Lines))
        for (const char c : group)
            ++counts[c];
    // In whole numbers the three come to 2857, 1428 and 714. A fixed total means that what k and r
    // gain is lost by m, which falls from a third of the page to a seventh.
    EXPECT_NEAR(counts['k'], 5000 * 4 / 7, 150);
    EXPECT_NEAR(counts['r'], 5000 * 2 / 7, 150);
    EXPECT_NEAR(counts['m'], 5000 / 7, 120);

    // More extra weight than there are discarded draws: each character gets an equal share of them.
    const generation::Emphasis greedy[] = {{'k', 1000}, {'r', 1000}};
    result = generation::GeneratePracticeText(KochLike(), "Courier", 777u, greedy);
    // The map is used again, so the counts of the first page must go.
    counts.clear();
    for (const std::string& group : Groups(result.Lines))
        for (const char c : group)
            ++counts[c];
    EXPECT_NEAR(counts['k'], counts['r'], 250);
    // The draws that give m its own value are not taken for the others, so m becomes rare but
    // stays on the page.
    EXPECT_GT(counts['m'], 0) << "a character without emphasis is never dropped";

    // One emphasis in a list draws the very page of the single emphasis.
    const generation::Emphasis one[] = {{'r', 1}};
    // Equal lines, not just similar counts, show that the list form uses the draws in the same way
    // as the single form.
    EXPECT_EQ(
        generation::GeneratePracticeText(KochLike(), "Courier", 777u, one).Lines,
        generation::GeneratePracticeText(KochLike(), "Courier", 777u, generation::Emphasis{'r', 1}).Lines);
}

} // namespace
