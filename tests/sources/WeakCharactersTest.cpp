#include "sources/WeakCharacters.h"

#include "generation/Generator.h"
#include "practice/History.h"
#include "practice/KochCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Lesson 3 (K M R S): K always right, M missed half the time, R taken for another twice in ten, S never
// sent; a cancelled copy in which K was missed every time, which does not count.
std::vector<practice::HistoryRecord> Fixture()
{
    const practice::HistoryReadResult read =
        practice::ReadHistory(VNTL_TEST_DATA "/sources/weak-history.txt");
    EXPECT_TRUE(read.Problem.empty()) << read.Problem;
    EXPECT_EQ(read.Records.size(), 2u);
    return read.Records;
}

TEST(WeakCharacters, AMissedOrConfusedCharacterWeighsMoreAndNoneWeighsZero)
{
    const std::vector<sources::CharacterWeight> weights = sources::WeakCharacterWeights(Fixture(), "KMRS");
    ASSERT_EQ(weights.size(), 4u);
    std::map<char, sources::CharacterWeight> by;
    for (const sources::CharacterWeight& w : weights)
        by[w.Character] = w;
    EXPECT_EQ(by['K'].Weight, sources::kBaseWeight);
    EXPECT_DOUBLE_EQ(*by['K'].AccuracyPercent, 100.0);
    EXPECT_GT(by['M'].Weight, by['R'].Weight);
    EXPECT_GT(by['R'].Weight, by['K'].Weight);
    EXPECT_DOUBLE_EQ(*by['M'].AccuracyPercent, 50.0);
    EXPECT_FALSE(by['S'].AccuracyPercent.has_value());
    for (const sources::CharacterWeight& w : weights) {
        EXPECT_GE(w.Weight, sources::kBaseWeight) << w.Character;
        EXPECT_LE(w.Weight, sources::kHighestWeight) << w.Character;
    }
    // The extremes: all wrong weighs the most, all right the least.
    practice::HistoryRecord all;
    all.PerCharacter = {{'E', {4, 0, 4, 0}}, {'T', {4, 4, 0, 0}}};
    const std::vector<sources::CharacterWeight> extremes = sources::WeakCharacterWeights({all}, "ET");
    EXPECT_EQ(extremes[0].Weight, sources::kHighestWeight);
    EXPECT_EQ(extremes[1].Weight, sources::kBaseWeight);
}

TEST(WeakCharacters, OnlyTheNewestCopiesCount)
{
    practice::HistoryRecord missed;
    missed.PerCharacter = {{'E', {1, 0, 1, 0}}};
    practice::HistoryRecord right;
    right.PerCharacter = {{'E', {1, 1, 0, 0}}};
    std::vector<practice::HistoryRecord> history(10, missed);
    history.insert(history.end(), sources::kWeightedCopies, right);
    EXPECT_EQ(sources::WeakCharacterWeights(history, "E")[0].Weight, sources::kBaseWeight);
    history.push_back(missed);
    EXPECT_GT(sources::WeakCharacterWeights(history, "E")[0].Weight, sources::kBaseWeight);
}

TEST(WeakCharacters, AWeakCharacterComesUpMoreOftenInALessonsPage)
{
    generation::CharacterSelection lesson;
    practice::ApplyLesson(lesson, 3);
    const std::vector<generation::Emphasis> emphases =
        sources::WeightEmphases(sources::WeakCharacterWeights(Fixture(), "KMRS"));
    const generation::GenerationResult page =
        generation::GeneratePracticeText(lesson, "Courier New", 1, emphases);
    ASSERT_TRUE(page.Generated);
    std::map<char, int> count;
    for (const std::string& line : page.Lines)
        for (const char c : line)
            ++count[c];
    // M weighs 3, R 2, K and S 1: M comes about three times as often as K.
    EXPECT_GT(count['m'], 2 * count['k']);
    EXPECT_GT(count['r'], count['k'] * 3 / 2);
    EXPECT_GT(count['s'], 0);
    EXPECT_GT(count['k'], 0);
}

} // namespace
