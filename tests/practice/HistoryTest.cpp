/*
 * Writes practice records to a history file, reads them back and summarises them by day and by
 * character. Sample makes each record from a real score, so its counts and accuracy agree unless a
 * test damages the line. The damaged files show that reading keeps the good lines and names the
 * bad ones in a message.
 */
#include "practice/History.h"

#include "../documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using practice::HistoryRecord;

HistoryRecord Sample(int day, const char* sent, const char* copy, std::string practice = "Koch lesson 3")
{
    const practice::CopyScore score = practice::ScoreCopy({sent}, {copy}, engine::CodeTable::Standard);
    return practice::RecordOf(score, {2026, 12, day}, 9, 5, std::move(practice), 20, 25);
}

std::string Contents(const std::string& path)
{
    // Binary mode keeps "\r\n" as two bytes on platforms that translate line ends, which the byte
    // comparison of the torn line needs.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(History, RoundTripThroughTheFile)
{
    const documents_test::TempDirectory dir;
    const std::string path = dir.File("history.txt");
    const std::vector<HistoryRecord> records = {
        Sample(20, "KMRS KMRS", "KMRS KMSS"),
        Sample(21, "KMRS, KMRS", "KMRS", "Custom selection\twith a tab"),
        Sample(21, "KMRS", ""),
    };
    for (const HistoryRecord& r : records)
        ASSERT_EQ(practice::AppendHistory(path, r), "");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    EXPECT_EQ(read.Problem, "");
    ASSERT_EQ(read.Records.size(), 3u);
    EXPECT_EQ(read.Records, records);
    // A tab separates the fields of a line, so one inside the practice name has to become a space
    // or the later fields would shift.
    EXPECT_EQ(read.Records[1].Practice, "Custom selection with a tab");
    // After the two speeds come the accuracy, then correct, missed, wrong and extra: 7 of 8 is
    // 87.5. Each character follows as its hexadecimal code with sent, correct, missed and wrong,
    // so 52:2:1:0:1 is R, sent twice and wrong once.
    EXPECT_EQ(practice::FormatHistoryLine(records[0]),
              "2026-12-20\t09:05\tKoch lesson 3\t20\t25\t87.5\t7\t0\t1\t0\t4B:2:2:0:0 4D:2:2:0:0 52:2:1:0:1 "
              "53:2:2:0:0");
}

TEST(History, ADamagedLineIsSkippedWithAMessage)
{
    const documents_test::TempDirectory dir;
    const std::string good = practice::FormatHistoryLine(Sample(20, "KM", "KM"));
    std::string wrongAccuracy = good;
    // The counts still say 2 of 2, so the line is well formed but contradicts itself and must be
    // rejected.
    wrongAccuracy.replace(wrongAccuracy.find("100.0"), 5, "99.0");
    const std::string path =
        dir.Write("history.txt", good + "\r\n" + "2026-13-01\tgarbage\r\n" + good.substr(0, 20) + "\r\n" +
                                     wrongAccuracy + "\r\n\r\n" + good + "\n");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    EXPECT_EQ(read.Records.size(), 2u);
    EXPECT_NE(read.Problem.find("Lines 2, 3, 4 of the practice history"), std::string::npos) << read.Problem;
    EXPECT_NE(read.Problem.find("left out"), std::string::npos);
}

TEST(History, AppendAfterATornLastLineStartsANewLine)
{
    const documents_test::TempDirectory dir;
    const std::string path = dir.Write("history.txt", "2026-12-20\t09:0");
    ASSERT_EQ(practice::AppendHistory(path, Sample(22, "KM", "KM")), "");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    ASSERT_EQ(read.Records.size(), 1u);
    EXPECT_EQ(read.Records[0].Date.Day, 22);
    EXPECT_NE(read.Problem.find("Line 1 "), std::string::npos) << read.Problem;
    // The torn text is 15 bytes long; appending keeps it and ends it with "\r\n", so the new
    // record is not glued to it and lost.
    EXPECT_EQ(Contents(path).substr(0, 17), "2026-12-20\t09:0\r\n");
}

TEST(History, AMissingFileIsAnEmptyHistory)
{
    const documents_test::TempDirectory dir;
    const practice::HistoryReadResult read = practice::ReadHistory(dir.File("none.txt"));
    EXPECT_TRUE(read.Records.empty());
    EXPECT_EQ(read.Problem, "");
    // Appending does not create missing folders, but returns a message.
    EXPECT_NE(practice::AppendHistory(dir.File("no/such/folder.txt"), Sample(20, "KM", "KM")), "");
}

TEST(History, AccuracyByDayAndByCharacter)
{
    const std::vector<HistoryRecord> records = {
        Sample(21, "KMKM", "KMKM"), // 4 of 4
        Sample(20, "KMKM", "KM"),   // 2 of 4
        Sample(21, "KMRR", "KMSS"), // 2 of 4
    };
    // The days come out in ascending order although the records do not. The 21st has 4 of 4 and 2
    // of 4, together 6 of 8 or 75 %.
    const std::vector<practice::DayAccuracy> days = practice::AccuracyByDay(records);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Date.Day, 20);
    EXPECT_DOUBLE_EQ(days[0].AccuracyPercent, 50.0);
    EXPECT_EQ(days[1].Copies, 2);
    EXPECT_DOUBLE_EQ(days[1].AccuracyPercent, 75.0);
    const auto counts = practice::CountsByCharacter(records);
    EXPECT_EQ(counts.at('K'), (practice::CharacterCounts{5, 4, 1, 0}));
    EXPECT_EQ(counts.at('R'), (practice::CharacterCounts{2, 0, 0, 2}));
}

} // namespace
