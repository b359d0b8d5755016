/*
 * Checks how practice results become lines of a history file, how those lines are read back, and
 * how records are summed by day and by character. Records are made by really scoring a copy, so
 * their counts and accuracy agree unless a test spoils the text. Most tests append or write a file
 * in a temporary directory, read it, and look at three things together: the records, the count
 * left out, and the problem text. Damage does not stop the reading: the bad line is named and the
 * records around it still arrive. The sums work on records in memory and need no file.
 */
#include "practice/History.h"

#include "../documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

using practice::HistoryRecord;

// Scores the copy with the standard code table and makes a record of it, dated on the given day of
// December 2026 at 09:05, at speeds 20 and 25. The sending mark is not a parameter; tests that
// need it set the field afterwards.
HistoryRecord Sample(int day, const char* sent, const char* copy, std::string practice = "Koch lesson 3",
                     bool cancelled = false)
{
    const practice::CopyScore score = practice::ScoreCopy({sent}, {copy}, engine::CodeTable::Standard);
    return practice::RecordOf(score, {2026, 12, day}, 9, 5, std::move(practice), 20, 25, cancelled);
}

// Reads the raw bytes, in binary mode so that line ends arrive as they were written. A file that
// cannot be opened gives an empty text.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(History, RoundTripThroughTheFile)
{
    const documents_test::TempDirectory dir;
    const std::string path = dir.File("history.txt");
    // One record each for a wrong character, a practice name with a tab in it, a copy with nothing
    // in it, and a cancelled copy.
    const std::vector<HistoryRecord> records = {
        Sample(20, "KMRS KMRS", "KMRS KMSS"),
        Sample(21, "KMRS, KMRS", "KMRS", "Custom selection\twith a tab"),
        Sample(21, "KMRS", ""),
        Sample(22, "KMRS", "KM", "Koch lesson 3", true),
    };
    for (const HistoryRecord& r : records)
        ASSERT_EQ(practice::AppendHistory(path, r), "");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    EXPECT_EQ(read.Problem, "");
    ASSERT_EQ(read.Records.size(), 4u);
    EXPECT_EQ(read.Records, records);
    // Tabs separate the fields, so one inside the name has to become a blank or the line would
    // split into a field too many.
    EXPECT_EQ(read.Records[1].Practice, "Custom selection with a tab");
    // After the accuracy come correct, missed, wrong and extra: 7 of 8 is 87.5. The last field has
    // one group per character, its code in hexadecimal, then sent, correct, missed and wrong. R is
    // 52:2:1:0:1, as one of its two was taken for S.
    EXPECT_EQ(practice::FormatHistoryLine(records[0]),
              "2026-12-20\t09:05\tKoch lesson 3\t20\t25\t87.5\t7\t0\t1\t0\t4B:2:2:0:0 4D:2:2:0:0 52:2:1:0:1 "
              "53:2:2:0:0");
    // A cancelled copy keeps the eleven fields, so a reader that knows no mark still takes the line.
    EXPECT_FALSE(read.Records[2].Cancelled);
    EXPECT_TRUE(read.Records[3].Cancelled);
    // The mark is written into the name field and taken off again on reading, so the name compares
    // equal to that of a finished copy.
    EXPECT_EQ(read.Records[3].Practice, "Koch lesson 3");
    EXPECT_EQ(practice::FormatHistoryLine(records[3]),
              "2026-12-22\t09:05\tKoch lesson 3 (cancelled)\t20\t25\t50.0\t2\t2\t0\t0\t4B:1:1:0:0 "
              "4D:1:1:0:0 52:1:0:1:0 53:1:0:1:0");
}

TEST(History, SendingPracticeIsMarkedInTheFieldsACopyHas)
{
    const documents_test::TempDirectory dir;
    const std::string path = dir.File("history.txt");
    HistoryRecord sending = Sample(23, "KMRS", "KMRR", "Koch lesson 3");
    sending.Sending = true;
    HistoryRecord cancelled = sending;
    // Both marks at once, which fixes their order in the file: sending first, then cancelled.
    cancelled.Cancelled = true;
    ASSERT_EQ(practice::AppendHistory(path, sending), "");
    ASSERT_EQ(practice::AppendHistory(path, cancelled), "");
    // Compares the file byte for byte, including the CR LF after each record, since other readers
    // depend on this form.
    EXPECT_EQ(Contents(path),
              "2026-12-23\t09:05\tKoch lesson 3 (sending)\t20\t25\t75.0\t3\t0\t1\t0\t4B:1:1:0:0 "
              "4D:1:1:0:0 52:1:1:0:0 53:1:0:0:1\r\n"
              "2026-12-23\t09:05\tKoch lesson 3 (sending) (cancelled)\t20\t25\t75.0\t3\t0\t1\t0\t"
              "4B:1:1:0:0 4D:1:1:0:0 52:1:1:0:0 53:1:0:0:1\r\n");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    EXPECT_EQ(read.Problem, "");
    EXPECT_EQ(read.Records, (std::vector<HistoryRecord>{sending, cancelled}));
    // The mark has moved from the name into the Sending flag.
    EXPECT_EQ(read.Records[0].Practice, "Koch lesson 3");
}

TEST(History, DatesThatNoCalendarHasAreDamage)
{
    struct Case
    {
        const char* date;
        bool valid;
    };
    // February 29 is tried in a common year, a leap year, and two century years, of which 2000 is
    // a leap year and 1900 is not. The last case is a real day with a one-digit month, which the
    // fixed form refuses.
    constexpr Case kCases[] = {
        {"2026-02-28", true}, {"2026-02-29", false}, {"2026-02-30", false}, {"2024-02-29", true},
        {"2000-02-29", true}, {"1900-02-29", false}, {"2026-04-30", true},  {"2026-04-31", false},
        {"2026-12-31", true}, {"2026-12-32", false}, {"2026-00-10", false}, {"2026-1-10", false},
    };
    const std::string good = practice::FormatHistoryLine(Sample(20, "KM", "KM"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.date);
        // The date takes the first ten characters, so substr(10) keeps the rest from the first tab
        // on and the date is the only thing that changes.
        const auto record = practice::ParseHistoryLine(c.date + good.substr(10));
        ASSERT_EQ(record.has_value(), c.valid);
        if (c.valid) {
            // An accepted date must also come out unchanged, not shifted to another day.
            EXPECT_EQ(practice::FormatHistoryLine(*record).substr(0, 10), c.date);
        }
    }
}

TEST(History, OnlyTheNewestRecordsAreReadAndTheRestCounted)
{
    const documents_test::TempDirectory dir;
    // Line ends of every kind, empty lines, and a damaged line among the old and among the new.
    std::string text;
    // Picked by day % 3: day 1 ends in LF, day 2 in a lone CR, day 3 in CR LF. Day 4 gets an empty
    // line after it.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (int day = 1; day <= 8; ++day) {
        if (day == 2 || day == 7)
            text += "damaged\r\n";
        text +=
            practice::FormatHistoryLine(Sample(day, "KM", "KM")) + ends[day % 3] + (day == 4 ? "\r\n" : "");
    }
    const std::string path = dir.Write("history.txt", text);

    // Ten lines with text: the four newest are days 6 to 8 and the damaged line 9.
    const practice::HistoryReadResult read = practice::ReadHistory(path, 4);
    // Four lines were taken, but one of them is damaged: the limit counts lines with text, not
    // good records.
    ASSERT_EQ(read.Records.size(), 3u);
    EXPECT_EQ(read.Records.front().Date.Day, 6);
    EXPECT_EQ(read.Records.back().Date.Day, 8);
    // Days 1 to 5 and the first damaged line. Lines left out are not parsed, so that damaged one
    // counts as an older copy here and is not named in the problem.
    EXPECT_EQ(read.LeftOut, 6u);
    EXPECT_NE(read.Problem.find("holds 6 older copies that were left out: the newest 4 are shown"),
              std::string::npos)
        << read.Problem;
    EXPECT_NE(read.Problem.find("Line 9 of the practice history"), std::string::npos) << read.Problem;

    const practice::HistoryReadResult all = practice::ReadHistory(path);
    EXPECT_EQ(all.Records.size(), 8u);
    EXPECT_EQ(all.LeftOut, 0u);
    EXPECT_NE(all.Problem.find("Lines 2, 9 of the practice history"), std::string::npos) << all.Problem;
    EXPECT_EQ(all.Problem.find("older"), std::string::npos) << all.Problem;
}

// The file is read a mebibyte at a time: a record across the boundary, and a CR LF split by it, in the
// pass that finds the newest lines and in the one that reads them.
TEST(History, RecordsAcrossTheReadersBlocksAreReadWhole)
{
    const documents_test::TempDirectory dir;
    // Has to equal the reader's block size, or the cases below no longer meet a block boundary.
    constexpr std::size_t kBlock = 1u << 20;
    const std::string line = practice::FormatHistoryLine(Sample(20, "KMRS KMRS", "KMRS KMSS"));
    // Pads the text to exactly the given size with empty lines. A single byte left over becomes a
    // lone LF, so an odd distance works too.
    const auto emptyLinesTo = [](std::string& text, std::size_t size) {
        while (text.size() + 2 <= size)
            text += "\r\n";
        if (text.size() < size)
            text += "\n";
    };
    // First case: the CR is the last byte of a block and its LF the first of the next. Second: the
    // CR comes half a record before the boundary, so the record after it lies across. Third: the
    // record ends exactly with the block and its CR opens the next.
    for (const std::size_t crAt : {kBlock - 1, kBlock - line.size() / 2, kBlock}) {
        SCOPED_TRACE(crAt);
        // A record, empty lines up to where the next record's CR falls at crAt, two more records, empty
        // lines to past the second block, and a damaged line.
        std::string text = line + "\r\n";
        // The next record starts here, so its CR lands at crAt.
        emptyLinesTo(text, crAt - line.size());
        for (int k = 0; k < 3; ++k)
            text += line + "\r\n";
        emptyLinesTo(text, 2 * kBlock + 100);
        // Each line end written so far holds exactly one LF, so their number plus one is the
        // number of the line added next.
        const std::string damagedLine =
            std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + " of the practice history";
        text += "damaged\r\n";
        const std::string path = dir.Write("history.txt", text);

        const practice::HistoryReadResult read = practice::ReadHistory(path);
        EXPECT_EQ(read.Records.size(), 4u);
        EXPECT_EQ(read.Records.back(), Sample(20, "KMRS KMRS", "KMRS KMSS"));
        EXPECT_TRUE(read.Problem.starts_with("Line " + damagedLine)) << read.Problem;
        const practice::HistoryReadResult newest = practice::ReadHistory(path, 1);
        // The newest line with text is the damaged one, so the limit of 1 leaves out all four
        // records. The line's number must still count from the start of the file.
        EXPECT_EQ(newest.LeftOut, 4u);
        EXPECT_NE(newest.Problem.find("Line " + damagedLine), std::string::npos) << newest.Problem;
    }
}

TEST(History, ADamagedLineIsSkippedWithAMessage)
{
    const documents_test::TempDirectory dir;
    const std::string good = practice::FormatHistoryLine(Sample(20, "KM", "KM"));
    std::string wrongAccuracy = good;
    // Two of two correct is 100 %, so 99.0 contradicts the counts in the same line, although the
    // field itself is well formed.
    wrongAccuracy.replace(wrongAccuracy.find("100.0"), 5, "99.0");
    const std::string path =
        dir.Write("history.txt", good + "\r\n" + "2026-13-01\tgarbage\r\n" + good.substr(0, 20) + "\r\n" +
                                     wrongAccuracy + "\r\n\r\n" + good + "\n");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    EXPECT_EQ(read.Records.size(), 2u);
    EXPECT_NE(read.Problem.find("Lines 2, 3, 4 of the practice history"), std::string::npos) << read.Problem;
    EXPECT_NE(read.Problem.find("left out"), std::string::npos);
}

TEST(History, AnAccuracyRoundedToTheNearestAsEarlierVersionsWroteItStillReads)
{
    // Two thirds: written 66.6 now, 66.7 before; anything else disagrees with the counts.
    const std::string line = practice::FormatHistoryLine(Sample(20, "KMR", "KMS"));
    ASSERT_NE(line.find("\t66.6\t"), std::string::npos) << line;
    for (const auto& [written, reads] : {std::pair{"66.6", true}, {"66.7", true}, {"66.8", false}}) {
        SCOPED_TRACE(written);
        std::string stored = line;
        stored.replace(stored.find("66.6"), 4, written);
        EXPECT_EQ(practice::ParseHistoryLine(stored).has_value(), reads);
    }
}

TEST(History, AppendAfterATornLastLineStartsANewLine)
{
    const documents_test::TempDirectory dir;
    // A line that stops within the time, with no line end, as an interrupted write leaves it.
    const std::string path = dir.Write("history.txt", "2026-12-20\t09:0");
    ASSERT_EQ(practice::AppendHistory(path, Sample(22, "KM", "KM")), "");
    const practice::HistoryReadResult read = practice::ReadHistory(path);
    ASSERT_EQ(read.Records.size(), 1u);
    EXPECT_EQ(read.Records[0].Date.Day, 22);
    EXPECT_NE(read.Problem.find("Line 1 "), std::string::npos) << read.Problem;
    // The torn text is 15 characters and stays as it was; a CR LF is put after it before the new
    // record. Without that the new record would be joined to it and lost as well.
    EXPECT_EQ(Contents(path).substr(0, 17), "2026-12-20\t09:0\r\n");
}

TEST(History, AMissingFileIsAnEmptyHistory)
{
    const documents_test::TempDirectory dir;
    // Having no file yet is no problem to report, unlike a path that exists and cannot be read.
    const practice::HistoryReadResult read = practice::ReadHistory(dir.File("none.txt"));
    EXPECT_TRUE(read.Records.empty());
    EXPECT_EQ(read.Problem, "");
}

TEST(History, AFailedAppendSaysWhy)
{
    const documents_test::TempDirectory dir;
    const std::string folder = dir.File("history-folder");
    std::filesystem::create_directory(folder);
    // Missing folders are not created here. The whole message is compared: the path in quotes,
    // then the system's reason on a line of its own.
    EXPECT_EQ(practice::AppendHistory(dir.File("no/such/folder.txt"), Sample(20, "KM", "KM")),
              "The score could not be added to the practice history \"" + dir.File("no/such/folder.txt") +
                  "\".\r\nNo such file or directory.");
    EXPECT_NE(practice::AppendHistory(folder, Sample(20, "KM", "KM")).find("Is a directory."),
              std::string::npos);
    EXPECT_NE(practice::ReadHistory(folder).Problem.find("Is a directory."), std::string::npos);

    // The disk full for the new line (a file size limit binds root too): the reason, and the file as it was.
    const std::string path =
        dir.Write("history.txt", practice::FormatHistoryLine(Sample(20, "KM", "KM")) + "\r\n");
    const auto scenario = [&] {
        const std::string before = Contents(path);
        rlimit small{};
        // Room for 20 more bytes, less than the new record needs, so a write may get partly
        // through before it fails. The hard limit goes down too, and an ordinary process cannot
        // raise that again.
        small.rlim_cur = small.rlim_max = before.size() + 20;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const std::string problem = practice::AppendHistory(path, Sample(21, "KMRS KMRS", "KMRS KMSS"));
        const bool reported = problem.ends_with("\".\r\nFile too large.");
        // The result leaves as an exit status, because the checks run in a process of their own. A
        // part of the new line left behind in the file counts as a failure as well.
        return reported && Contents(path) == before ? 0 : 1;
    };
    // EXPECT_EXIT runs this in a child process, so the lowered limit does not reach the other
    // tests. Ending by the file size signal instead of exiting with 0 would fail the test.
    EXPECT_EXIT(std::_Exit(scenario()), testing::ExitedWithCode(0), "");
}

TEST(History, AccuracyByDayAndByCharacter)
{
    const std::vector<HistoryRecord> records = {
        Sample(21, "KMKM", "KMKM"),                        // 4 of 4
        Sample(20, "KMKM", "KM"),                          // 2 of 4
        Sample(20, "KMKM", "KMKMM"),                       // 4 of 5: an extra character costs one
        Sample(21, "KMRR", "KMSS"),                        // 2 of 4
        Sample(21, "KMPP", "KM", "Koch lesson 6", true),   // cancelled: 2 of 4
        Sample(23, "KMPP", "KMPP", "Koch lesson 6", true), // cancelled: 4 of 4, a day of its own
    };
    const std::vector<practice::DayAccuracy> days = practice::AccuracyByDay(records);
    // Day 23 has only a cancelled copy and is absent. The days come in date order, although the
    // records start with the 21st.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Date.Day, 20);
    // The counts are added up before dividing: (2 + 4) of (4 + 5) is 66.7 %, where the mean of 50
    // % and 80 % would be 65 %.
    EXPECT_DOUBLE_EQ(days[0].AccuracyPercent, 6.0 / 9.0 * 100.0);
    EXPECT_EQ(days[1].Copies, 2);
    EXPECT_DOUBLE_EQ(days[1].AccuracyPercent, 75.0);
    const auto counts = practice::CountsByCharacter(records);
    // Sent, correct, missed, wrong. K was sent 2 + 2 + 2 + 1 times in the finished copies and
    // missed once, in the second one.
    EXPECT_EQ(counts.at('K'), (practice::CharacterCounts{7, 6, 1, 0}));
    EXPECT_EQ(counts.at('R'), (practice::CharacterCounts{2, 0, 0, 2}));
    // P occurs only in cancelled copies, so it has no entry at all rather than one of zeros.
    EXPECT_EQ(counts.count('P'), 0u);

    // Cancelled copies brought in.
    const auto in = practice::CancelledCopies::Included;
    const std::vector<practice::DayAccuracy> all = practice::AccuracyByDay(records, in);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].Copies, 3);
    // The cancelled copy adds 2 of 4 to the day's 6 of 8.
    EXPECT_DOUBLE_EQ(all[1].AccuracyPercent, 8.0 / 12.0 * 100.0);
    EXPECT_EQ(all[2].Date.Day, 23);
    EXPECT_EQ(practice::CountsByCharacter(records, in).at('P'), (practice::CharacterCounts{4, 2, 2, 0}));

    // Sending practice is no copy: the sums of copying leave it out.
    std::vector<HistoryRecord> withSending = records;
    // Four characters sent and none copied: if it were counted, the 21st would fall from 8 of 12
    // to 8 of 16.
    withSending.push_back(Sample(21, "XXXX", ""));
    withSending.back().Sending = true;
    EXPECT_EQ(practice::AccuracyByDay(withSending, in).size(), all.size());
    EXPECT_DOUBLE_EQ(practice::AccuracyByDay(withSending, in)[1].AccuracyPercent, all[1].AccuracyPercent);
    EXPECT_EQ(practice::CountsByCharacter(withSending, in).count('X'), 0u);
}

} // namespace
