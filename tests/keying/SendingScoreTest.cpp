#include "keying/SendingScore.h"

#include <gtest/gtest.h>

namespace {

TEST(SendingScore, ScoresTheDecodedTextAgainstTheShownLines)
{
    struct Case
    {
        const char* decoded;
        int correct, missed, wrong, extra;
    };
    // The shown text: two lines, a prosign among them.
    const std::vector<std::string> shown = {"CQ DE <AR>", "73"};
    const Case cases[] = {
        {"CQ DE <AR> 73", 8, 0, 0, 0}, {"CQ DE AR 73", 8, 0, 0, 0}, // a prosign counts by its letters
        {"CQ DE <AR> 7*", 7, 1, 0, 0}, // a pattern without a sign is no character
        {"CQ DF <AR> 73", 7, 0, 1, 0}, {"CQ DE <AR> 73 E", 8, 0, 0, 1}, {"", 0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        const practice::CopyScore score = keying::ScoreSending(shown, c.decoded);
        EXPECT_EQ(score.Correct, c.correct);
        EXPECT_EQ(score.Missed, c.missed);
        EXPECT_EQ(score.Wrong, c.wrong);
        EXPECT_EQ(score.Extra, c.extra);
    }
}

} // namespace
