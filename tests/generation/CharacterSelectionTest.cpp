/*
 * Exercises the selection of characters for generation, which keeps barred and custom check boxes
 * together with the sets and flags derived from them. Changing a box updates its set at once and
 * can raise an active flag, but lowering that flag waits for a confirm call. Snapshots taken
 * before a change let a cancel put the earlier state back. The later tests set the public flags
 * directly and read the notice, the menu marks and the empty-selection check worked out from them.
 */
#include "generation/CharacterSelection.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using generation::BarredBox;
using generation::CharacterSelection;
using generation::CharSet;
using generation::CustomBox;

// The invariants that every observer may rely on, checked from the public operations only.
void ExpectConsistent(const CharacterSelection& s)
{
    // Both sets are rebuilt from the boxes alone and compared whole, so a stale bit is found as
    // well as a missing one.
    CharSet barred;
    int variantsChecked[256] = {};
    for (BarredBox box : generation::AllBarredBoxes()) {
        if (!s.BarredBoxChecked(box))
            continue;
        const auto letter = static_cast<unsigned char>(generation::BarredBoxLetter(box));
        barred.set(letter);
        // Number 0 marks a box without variants; only numbered boxes compete for their letter.
        if (generation::BarredBoxVariantNumber(box) != 0)
            ++variantsChecked[letter];
    }
    EXPECT_EQ(s.BarredSet(), barred);
    // Zero is allowed too, since a letter need not be barred at all.
    for (char letter : {'R', 'S', 'V'})
        EXPECT_LE(variantsChecked[static_cast<unsigned char>(letter)], 1) << letter;

    CharSet custom;
    for (CustomBox box : generation::AllCustomBoxes())
        if (s.CustomBoxChecked(box))
            custom.set(generation::CustomBoxCode(box));
    EXPECT_EQ(s.CustomSet(), custom);
}

TEST(CharacterSelection, StartValues)
{
    const CharacterSelection s;
    EXPECT_TRUE(s.RandomCharacters && s.Letters && s.Numbers && s.Punctuation);
    EXPECT_EQ(s.PunctuationMode, 'A');
    EXPECT_FALSE(s.Prosigns || s.CompleteProsigns || s.NoPause);
    EXPECT_FALSE(s.BarredActive || s.BarredOnly || s.CustomActive || s.CustomOnly || s.CustomProsignsOnly);
    EXPECT_EQ(s.CodeSet, "Standard");
    EXPECT_TRUE(s.BarredSet().none());
    EXPECT_TRUE(s.CustomSet().none());
}

TEST(CharacterSelection, BoxNamesAndCodes)
{
    std::set<std::string> names;
    for (BarredBox box : generation::AllBarredBoxes())
        names.emplace(generation::BarredBoxName(box));
    // The set drops duplicates, so the count holds only if the names differ from each other.
    EXPECT_EQ(names.size(), 28u);
    EXPECT_EQ(generation::BarredBoxName(BarredBox::R1), "BCCheckBoxR1");
    EXPECT_EQ(generation::BarredBoxName(BarredBox::Z), "BCCheckBoxZ");
    EXPECT_EQ(generation::BarredBoxLetter(BarredBox::S3), 'S');
    EXPECT_EQ(generation::BarredBoxVariantNumber(BarredBox::S3), 3);
    EXPECT_EQ(generation::BarredBoxVariantNumber(BarredBox::J), 0);

    names.clear();
    CharSet codes;
    CharSet punctuation;
    for (CustomBox box : generation::AllCustomBoxes()) {
        names.emplace(generation::CustomBoxName(box));
        const unsigned char code = generation::CustomBoxCode(box);
        // Tested before the bit is set, so a second box with the same code fails here under its
        // own name.
        EXPECT_FALSE(codes.test(code)) << generation::CustomBoxName(box);
        codes.set(code);
        // Codes up to 11, letters and digits are left out, and what remains must be exactly the
        // complete punctuation. Par, with code 20, therefore counts as punctuation, while HH, with
        // code 11, does not.
        if (!(code <= 11 || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')))
            punctuation.set(code);
    }
    EXPECT_EQ(names.size(), 63u);
    EXPECT_EQ(punctuation, generation::CompletePunctuation());
    struct Case
    {
        CustomBox box;
        const char* name;
        unsigned char code;
    };
    constexpr Case kCases[] = {
        {CustomBox::A, "CustomChkBoxA", 'a'},     {CustomBox::Digit9, "CustomChkBox9", '9'},
        {CustomBox::Que, "CustomChkBoxQue", '?'}, {CustomBox::Par, "CustomChkBoxPar", 20},
        {CustomBox::Quo, "CustomChkBoxQuo", '"'}, {CustomBox::DN, "CustomChkBoxDN", 7},
        {CustomBox::AS, "CustomChkBoxAS", 1},     {CustomBox::HH, "CustomChkBoxHH", 11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generation::CustomBoxName(c.box), c.name);
        EXPECT_EQ(generation::CustomBoxCode(c.box), c.code);
    }
}

TEST(CharacterSelection, VariantBoxesExcludeEachOther)
{
    CharacterSelection s;
    s.SetBarredBox(BarredBox::R1, true);
    s.SetBarredBox(BarredBox::R2, true);
    EXPECT_FALSE(s.BarredBoxChecked(BarredBox::R1));
    EXPECT_TRUE(s.BarredBoxChecked(BarredBox::R2));
    EXPECT_TRUE(s.BarredSet().test('R'));
    EXPECT_EQ(s.BarredVariant('R'), 2);
    // R1 was displaced by R2 and does not come back when R2 is unchecked, so the letter leaves the
    // set altogether.
    s.SetBarredBox(BarredBox::R2, false);
    EXPECT_FALSE(s.BarredSet().test('R'));
    EXPECT_EQ(s.BarredVariant('R'), std::nullopt);

    s.SetBarredBox(BarredBox::S1, true);
    s.SetBarredBox(BarredBox::S3, true);
    EXPECT_EQ(s.BarredVariant('S'), 3);
    EXPECT_FALSE(s.BarredBoxChecked(BarredBox::S1));
    // Unchecking a box that is already unchecked changes nothing.
    s.SetBarredBox(BarredBox::S1, false);
    // S3 still holds the letter. Clearing the letter's bit on each uncheck, without looking at
    // which variant is checked, would lose it here.
    EXPECT_TRUE(s.BarredSet().test('S'));
    EXPECT_EQ(s.BarredVariant('A'), std::nullopt);
    ExpectConsistent(s);
}

TEST(CharacterSelection, CheckingSetsTheActiveFlagsAndUncheckingNeverClearsThem)
{
    CharacterSelection s;
    s.SetCustomBox(CustomBox::A, true);
    s.SetBarredBox(BarredBox::Q, true);
    EXPECT_TRUE(s.CustomActive);
    EXPECT_TRUE(s.BarredActive);
    EXPECT_EQ(s.CodeSet, "Standard"); // only the dialog's OK or Cancel moves it
    s.SetCustomBox(CustomBox::A, false);
    s.SetBarredBox(BarredBox::Q, false);
    EXPECT_TRUE(s.CustomSet().none());
    EXPECT_TRUE(s.CustomActive);
    EXPECT_TRUE(s.BarredActive);

    // Confirming works the flag out again from the set: both sets are empty by now, so the flags
    // that stayed up after unchecking go down.
    s.ConfirmCustomSelection();
    EXPECT_FALSE(s.CustomActive);
    s.ConfirmBarredSelection();
    EXPECT_FALSE(s.BarredActive);
    EXPECT_EQ(s.CodeSet, "Standard");
    // With V2 checked the set is not empty, so confirming keeps the flag and also switches the
    // code set, which checking the box alone does not do.
    s.SetBarredBox(BarredBox::V2, true);
    s.ConfirmBarredSelection();
    EXPECT_TRUE(s.BarredActive);
    EXPECT_EQ(s.CodeSet, "BarChrUpperCase");
}

TEST(CharacterSelection, InvariantsHoldThroughAnySequenceOfBoxOperations)
{
    // The fixed seed gives the same sequence on each run, so a failing step can be repeated.
    // Adding or removing a call to random() shifts all the steps after it.
    std::mt19937 random(20240607);
    CharacterSelection s;
    for (int step = 0; step < 4000; ++step) {
        // Two draws in three check a box, so the sets tend to stay filled and variants often
        // displace each other.
        const bool checked = (random() % 3) != 0;
        if (random() % 2 == 0)
            s.SetBarredBox(static_cast<BarredBox>(random() % generation::kBarredBoxCount), checked);
        else
            s.SetCustomBox(static_cast<CustomBox>(random() % generation::kCustomBoxCount), checked);
        // Eight times in the 4000 steps, at 0, 500 and so on up to 3500, the boxes are scrambled
        // and then put back from the snapshots. The comparison with a full copy also covers the
        // flags that scrambling may have raised.
        if (step % 500 == 0) {
            const generation::BarredSnapshot barred = s.TakeBarredSnapshot();
            const generation::CustomSnapshot custom = s.TakeCustomSnapshot();
            const CharacterSelection before = s;
            for (BarredBox box : generation::AllBarredBoxes())
                s.SetBarredBox(box, random() % 2 == 0);
            for (CustomBox box : generation::AllCustomBoxes())
                s.SetCustomBox(box, random() % 2 == 0);
            s.RestoreBarredSnapshot(barred);
            s.RestoreCustomSnapshot(custom);
            // Put back by hand, so the comparison below says nothing about how the snapshots treat
            // the code set.
            s.CodeSet = before.CodeSet;
            EXPECT_EQ(s, before) << "step " << step;
        }
        ExpectConsistent(s);
        // Stops at the first bad step; otherwise one broken invariant could be reported again for
        // thousands of steps.
        if (HasFailure())
            return;
    }
}

TEST(CharacterSelection, BarredCancelRestoresVariantAndCodeSet)
{
    CharacterSelection s;
    s.SetBarredBox(BarredBox::R2, true);
    s.ConfirmBarredSelection();
    const generation::BarredSnapshot snapshot = s.TakeBarredSnapshot();
    // This displaces R2, so the restore has to uncheck R1 as well as check R2 again.
    s.SetBarredBox(BarredBox::R1, true);
    s.BarredOnly = true;
    s.CodeSet = "Standard";
    s.RestoreBarredSnapshot(snapshot);
    EXPECT_TRUE(s.BarredBoxChecked(BarredBox::R2));
    EXPECT_FALSE(s.BarredBoxChecked(BarredBox::R1));
    EXPECT_FALSE(s.BarredOnly);
    EXPECT_EQ(s.CodeSet, "BarChrUpperCase");
}

TEST(CharacterSelection, CustomProsignsOnly)
{
    CharacterSelection s;
    s.RecomputeCustomProsignsOnly();
    // An empty selection contains nothing but prosigns, so it counts as true.
    EXPECT_TRUE(s.CustomProsignsOnly); // empty
    s.SetCustomBox(CustomBox::AS, true);
    s.SetCustomBox(CustomBox::HH, true);
    s.RecomputeCustomProsignsOnly();
    EXPECT_TRUE(s.CustomProsignsOnly);
    // Par's code 20 is punctuation, so the flag is now out of date and stays true until it is
    // recomputed. Code that changes boxes has to ask for that before relying on the flag.
    s.SetCustomBox(CustomBox::Par, true);
    EXPECT_TRUE(s.CustomProsignsOnly); // only recomputed when asked
    s.RecomputeCustomProsignsOnly();
    EXPECT_FALSE(s.CustomProsignsOnly);
}

TEST(CharacterSelection, OverrideNotice)
{
    struct Case
    {
        bool customActive, barredOnly;
        const char* notice; // nullptr: none
    };
    constexpr Case kCases[] = {
        {true, false, "Changes will not take effect until 'Custom Selection' \r\nis unchecked."},
        {true, true,
         "Changes will not take effect until 'Custom Selection' \r\nand 'Generate Barred Characters Only' "
         "are "
         "\r\nunchecked."},
        {false, true,
         "Changes will not take effect until 'Generate Barred Characters Only' \r\nis unchecked."},
        {false, false, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.customActive << c.barredOnly);
        CharacterSelection s;
        // The flags are set without checking a box, so the notice follows from these two alone.
        s.CustomActive = c.customActive;
        s.BarredOnly = c.barredOnly;
        // A null pointer cannot be compared as text, so the case without a notice is checked
        // against nullopt.
        if (c.notice == nullptr)
            EXPECT_EQ(s.OverrideNotice(), std::nullopt);
        else
            EXPECT_EQ(s.OverrideNotice(), c.notice);
    }
}

TEST(CharacterSelection, GenerationMenuMarks)
{
    struct Case
    {
        bool barredOnly, customOnly, customActive, barredBox;
        generation::GenerationMarks marks;
    };
    // The rows show an order of precedence. BarredOnly leaves just the third mark, even with
    // CustomOnly set; CustomOnly leaves just the second, even with a barred box checked. Otherwise
    // CustomActive moves the mark from the first place to the second, and a checked barred box
    // adds the third.
    constexpr Case kCases[] = {
        {false, false, false, false, {true, false, false}}, {true, true, true, false, {false, false, true}},
        {false, true, false, true, {false, true, false}},   {false, false, true, false, {false, true, false}},
        {false, false, false, true, {true, false, true}},   {false, false, true, true, {false, true, true}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.barredOnly << c.customOnly << c.customActive << c.barredBox);
        CharacterSelection s;
        // Checking K also raises BarredActive, so these rows do not tell whether the mark comes
        // from the box or from the flag.
        if (c.barredBox)
            s.SetBarredBox(BarredBox::K, true);
        s.BarredOnly = c.barredOnly;
        s.CustomOnly = c.customOnly;
        s.CustomActive = c.customActive;
        EXPECT_EQ(s.GenerationMenuMarks(), c.marks);
    }
}

TEST(CharacterSelection, NothingSelected)
{
    CharacterSelection s;
    EXPECT_FALSE(s.NothingSelected());
    // Prosigns alone do not count as a selection: with the three other groups off, the result is
    // true although Prosigns is set.
    s.Letters = s.Numbers = s.Punctuation = false;
    s.Prosigns = true;
    EXPECT_TRUE(s.NothingSelected());
    // The empty groups matter only while random characters are wanted, so turning those off makes
    // the result false again.
    s.RandomCharacters = false;
    EXPECT_FALSE(s.NothingSelected());
    s.RandomCharacters = true;
    // One custom box is enough, even with the three groups still off.
    s.SetCustomBox(CustomBox::E, true);
    EXPECT_FALSE(s.NothingSelected());
}

} // namespace
