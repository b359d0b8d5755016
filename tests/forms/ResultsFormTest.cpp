// What the Results window says of a score: the accuracy by the one rule, the counts in words that agree
// with their numbers, and as many most-missed characters as a saved copy lists.

#include "forms/ResultsForm.h"
#include "practice/Course.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(ResultsForm, AccuracyCountsAndMostMissedAsTheSavedCopyHasThem)
{
    struct Case
    {
        const char* sent;
        const char* copy;
        const char* accuracy;
        const char* counts;
        int troubleRows;
    };
    const Case kCases[] = {
        {"E", "E", "Accuracy 100.0 %", "1 correct, 0 missed, 0 wrong, 0 extra, of 1 character sent", 0},
        // Two thirds: rounded down, as the history and the saved copy have it.
        {"KMR", "KMS", "Accuracy 66.6 %", "2 correct, 0 missed, 1 wrong, 0 extra, of 3 characters sent", 1},
        {"KMRSUAPT", "K", "Accuracy 12.5 %", "1 correct, 7 missed, 0 wrong, 0 extra, of 8 characters sent",
         static_cast<int>(practice::kMostMissedListed)},
    };
    forms::TResultsForm form({});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sent);
        practice::ScoredCopy scored;
        scored.Sent = {c.sent};
        scored.Copy = {c.copy};
        scored.Score = practice::ScoreCopy(scored.Sent, scored.Copy, scored.Table);
        form.ShowScore(scored, std::nullopt);
        EXPECT_EQ(form.AccuracyLabel()->text().toStdString(), c.accuracy);
        EXPECT_EQ(form.CountsLabel()->text().toStdString(), c.counts);
        EXPECT_EQ(form.TroubleLabel()->text().count(QStringLiteral("<tr>")), c.troubleRows);
    }
}

} // namespace
