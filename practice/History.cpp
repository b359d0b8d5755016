/*
 * Keeps scored copies as tab-separated lines of a text file, reads them back with strict checks,
 * and totals them by day and by character. RecordOf turns a score into a record, AppendHistory
 * formats it and adds it to the file, and ReadHistory passes each line that is not empty through
 * ParseHistoryLine. Formatter and parser are two halves of one format: field order, widths and the
 * accuracy's rounding must change in both together. The two totalling functions work on records
 * already read and touch no file.
 */
#include "practice/History.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace practice {
namespace {

// The per-character field has at most about 256 items of up to 47 characters, some 12,000 in all,
// so it fits well within this limit.
constexpr std::size_t kLongestLine = 1u << 16;
constexpr std::size_t kMostLines = 1u << 20;

double Percent(int correct, int total)
{
    // Starting with 100.0 makes the whole calculation floating-point; a total of 0 is answered
    // first, as 0 / 0 would give no number.
    return total == 0 ? 0.0 : 100.0 * correct / total;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // Empty parts are kept, so n separators always give n + 1 parts and an empty text gives one
    // empty part. The parts are views into text, which must outlive them.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

/// A whole number of the field and nothing else, within [low, high].
std::optional<int> Number(std::string_view field, int low, int high, int base = 10)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    // from_chars stops at the first character that is no digit of the base, so comparing end with
    // the field's end is what rejects "12x".
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::optional<CalendarDay> ParseDate(std::string_view field)
{
    const std::vector<std::string_view> parts = Split(field, '-');
    // Number alone would accept "7" for a month; the width check demands the zero-padded "07" that
    // FormatHistoryLine writes.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return std::nullopt;
    const auto year = Number(parts[0], 1900, 9999);
    const auto month = Number(parts[1], 1, 12);
    const auto day = Number(parts[2], 1, 31);
    if (!year || !month || !day)
        return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

constexpr int kMostCount = 1'000'000'000;

} // namespace

double HistoryRecord::AccuracyPercent() const
{
    // Extra characters lower the result: 45 correct, 3 missed, 2 wrong and 5 extra give 45 / 55,
    // or 81.8 per cent.
    return Percent(Correct, Correct + Missed + Wrong + Extra);
}

HistoryRecord RecordOf(const CopyScore& score, const CalendarDay& date, int hour, int minute,
                       std::string practice, int codeSpeed, int charSpeed)
{
    // A tab left in the name would add a field to the line, and a line end would cut it in two;
    // ParseHistoryLine would then refuse it.
    for (char& c : practice)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return {date,          hour,         minute,      std::move(practice), codeSpeed,         charSpeed,
            score.Correct, score.Missed, score.Wrong, score.Extra,         score.PerCharacter};
}

std::string FormatHistoryLine(const HistoryRecord& r)
{
    char head[64];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d\t%02d:%02d\t", r.Date.Year, r.Date.Month, r.Date.Day,
                  r.Hour, r.Minute);
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "\t%d\t%d\t%.1f\t%d\t%d\t%d\t%d\t", r.CodeSpeed, r.CharSpeed,
                  r.AccuracyPercent(), r.Correct, r.Missed, r.Wrong, r.Extra);
    // The practice name is joined as a string, outside the fixed buffers, so its length cannot cut
    // off the numbers.
    std::string line = head + r.Practice + numbers;
    bool first = true;
    for (const auto& [code, c] : r.PerCharacter) {
        char item[64];
        // K sent 10 times, with 8 correct, 1 missed and 1 wrong, becomes "4B:10:8:1:1".
        std::snprintf(item, sizeof item, "%s%02X:%d:%d:%d:%d", first ? "" : " ", code, c.Sent, c.Correct,
                      c.Missed, c.Wrong);
        line += item;
        first = false;
    }
    return line;
}

std::optional<HistoryRecord> ParseHistoryLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Split(line, '\t');
    // A record without per-character counts still has 11 fields, because its line ends in a tab
    // and Split returns the empty part after it.
    if (fields.size() != 11)
        return std::nullopt;
    HistoryRecord r;
    const auto date = ParseDate(fields[0]);
    const std::vector<std::string_view> time = Split(fields[1], ':');
    if (!date || time.size() != 2 || time[0].size() != 2 || time[1].size() != 2)
        return std::nullopt;
    const auto hour = Number(time[0], 0, 23);
    const auto minute = Number(time[1], 0, 59);
    const auto codeSpeed = Number(fields[3], 1, 999);
    const auto charSpeed = Number(fields[4], 1, 999);
    const auto correct = Number(fields[6], 0, kMostCount);
    const auto missed = Number(fields[7], 0, kMostCount);
    const auto wrong = Number(fields[8], 0, kMostCount);
    const auto extra = Number(fields[9], 0, kMostCount);
    if (!hour || !minute || !codeSpeed || !charSpeed || !correct || !missed || !wrong || !extra)
        return std::nullopt;
    r.Date = *date;
    r.Hour = *hour;
    r.Minute = *minute;
    r.Practice = std::string(fields[2]);
    r.CodeSpeed = *codeSpeed;
    r.CharSpeed = *charSpeed;
    r.Correct = *correct;
    r.Missed = *missed;
    r.Wrong = *wrong;
    r.Extra = *extra;
    // The accuracy is written for a reader of the file; it must agree with the counts it came from.
    char accuracy[32];
    // The comparison is between texts, so this must use the same formula and "%.1f" as
    // FormatHistoryLine; changing either would make lines already in a file count as damaged. This
    // rounds to the nearest tenth, unlike AccuracyText: 89.96 is stored as 90.0.
    std::snprintf(accuracy, sizeof accuracy, "%.1f", r.AccuracyPercent());
    if (fields[5] != accuracy)
        return std::nullopt;
    CharacterCounts total;
    // Splitting an empty field would give one empty item, which the five-part check below would
    // refuse.
    if (!fields[10].empty()) {
        for (const std::string_view item : Split(fields[10], ' ')) {
            const std::vector<std::string_view> parts = Split(item, ':');
            if (parts.size() != 5 || parts[0].size() != 2)
                return std::nullopt;
            const auto code = Number(parts[0], 1, 255, 16);
            const auto sent = Number(parts[1], 1, kMostCount);
            const auto ok = Number(parts[2], 0, kMostCount);
            const auto lost = Number(parts[3], 0, kMostCount);
            const auto bad = Number(parts[4], 0, kMostCount);
            // A code listed twice damages the line; otherwise the second item would replace the
            // first in the map while both went into total.
            if (!code || !sent || !ok || !lost || !bad || *ok + *lost + *bad != *sent ||
                r.PerCharacter.count(static_cast<unsigned char>(*code)) != 0)
                return std::nullopt;
            r.PerCharacter[static_cast<unsigned char>(*code)] = {*sent, *ok, *lost, *bad};
            total.Correct += *ok;
            total.Missed += *lost;
            total.Wrong += *bad;
        }
    }
    // Extra is not compared, since extra characters belong to no sent character and have no
    // per-character count.
    if (total.Correct != r.Correct || total.Missed != r.Missed || total.Wrong != r.Wrong)
        return std::nullopt;
    return r;
}

HistoryReadResult ReadHistory(const std::string& path)
{
    HistoryReadResult result;
    const documents::ReadResult read =
        documents::ReadTextFile(path, kMostLines, kLongestLine, documents::ReadEncoding::Cp1252);
    if (!read.opened) {
        // Existence is tested only after opening has failed, to tell a history not yet begun from
        // one that cannot be read.
        if (std::filesystem::exists(path))
            result.Problem = read.error;
        return result;
    }
    std::vector<std::size_t> damaged;
    for (std::size_t n = 0; n < read.lines.size(); ++n) {
        // Blank lines are passed over without a complaint but still counted by n, so the numbers
        // reported match the lines of the file.
        if (read.lines[n].empty())
            continue;
        if (auto record = ParseHistoryLine(read.lines[n]))
            result.Records.push_back(std::move(*record));
        else
            damaged.push_back(n + 1);
    }
    if (!damaged.empty()) {
        std::string lines;
        // At most five numbers are listed: seven damaged lines might read "3, 8, 9, 12, 20 and 2
        // more".
        for (std::size_t k = 0; k < damaged.size() && k < 5; ++k)
            lines += (k == 0 ? "" : ", ") + std::to_string(damaged[k]);
        if (damaged.size() > 5)
            lines += " and " + std::to_string(damaged.size() - 5) + " more";
        result.Problem =
            std::string(damaged.size() == 1 ? "Line " : "Lines ") + lines + " of the practice history \"" +
            codepage::PathForMessage(path) + "\" " + (damaged.size() == 1 ? "is" : "are") + " damaged and " +
            (damaged.size() == 1 ? "was" : "were") + " left out. The rest of the history is shown.";
    }
    // An error can come with a file that did open; the records gathered from its lines are kept,
    // and the message follows any about damaged lines.
    if (!read.error.empty())
        result.Problem += (result.Problem.empty() ? "" : "\r\n") + read.error;
    return result;
}

std::string AppendHistory(const std::string& path, const HistoryRecord& record)
{
    // A line damaged by an earlier failed append must not swallow the new one.
    bool needsLineEnd = false;
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        // Opened at its end, the stream's position is the file's size. A missing or empty file is
        // skipped here, as it has no last byte to look at.
        if (in && in.tellg() > 0) {
            in.seekg(-1, std::ios::end);
            needsLineEnd = in.get() != '\n';
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) {
        if (needsLineEnd)
            out << "\r\n";
        out << FormatHistoryLine(record) << "\r\n";
        // Flushing hands the buffered line over now, so that a failure shows in the stream's state
        // before the test below.
        out.flush();
    }
    if (!out)
        return "The score could not be added to the practice history \"" + codepage::PathForMessage(path) +
               "\": the file could not be written.";
    return {};
}

std::vector<DayAccuracy> AccuracyByDay(const std::vector<HistoryRecord>& records)
{
    struct Totals
    {
        int Correct = 0;
        int All = 0;
        int Copies = 0;
    };
    // Ordered by year, month and day, which gives the result its oldest-first order. Counts are
    // summed before dividing, so long copies weigh more: 10 of 10 and 45 of 90 make 55 per cent,
    // not the mean of 100 and 50.
    std::map<CalendarDay, Totals> days;
    for (const HistoryRecord& r : records) {
        Totals& t = days[r.Date];
        t.Correct += r.Correct;
        t.All += r.Correct + r.Missed + r.Wrong + r.Extra;
        ++t.Copies;
    }
    std::vector<DayAccuracy> result;
    for (const auto& [day, t] : days)
        result.push_back({day, Percent(t.Correct, t.All), t.Copies});
    return result;
}

std::map<unsigned char, CharacterCounts> CountsByCharacter(const std::vector<HistoryRecord>& records)
{
    std::map<unsigned char, CharacterCounts> total;
    for (const HistoryRecord& r : records) {
        for (const auto& [code, c] : r.PerCharacter) {
            // The first record to mention a character creates its entry with zero counts; a
            // character found in no record gets no entry.
            CharacterCounts& t = total[code];
            t.Sent += c.Sent;
            t.Correct += c.Correct;
            t.Missed += c.Missed;
            t.Wrong += c.Wrong;
        }
    }
    return total;
}

} // namespace practice
