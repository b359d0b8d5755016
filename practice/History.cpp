/*
 * Stores scored copies as lines of tab-separated text and reads them back for the statistics.
 * RecordOf and FormatHistoryLine turn a score into a line, which AppendHistory adds at the end of
 * the file; ParseHistoryLine is the strict inverse and refuses a line whose figures disagree.
 * ReadHistory passes over the file twice with LineScanner, first to find where the newest lines
 * start and then to parse only those, so a long history costs little memory. AccuracyByDay and
 * CountsByCharacter add up the records it returns. A change to the line format has to be made in
 * the formatter and the parser together.
 */
#include "practice/History.h"

#include "codepage/Cp1252.h"
#include "documents/FileDescriptor.h"
#include "documents/TextFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace practice {
namespace {

/// A real record is under a kilobyte; anything much longer is damage, and is not kept in memory.
constexpr std::size_t kLongestLine = 1u << 16;
// Files are read in blocks of 1 MiB, so a line of at most kLongestLine bytes crosses at most one
// block boundary when the reads are full.
constexpr std::size_t kReadBlock = 1u << 20;
// Both marks begin with a space and are added behind the practice name, within the same field; the
// parser strips exactly these bytes.
constexpr std::string_view kCancelledMark = " (cancelled)";
constexpr std::string_view kSendingMark = " (sending)";
// Fits an int, but the sum of three such counts does not, so sums of counts are made in long long.
constexpr int kMostCount = 1'000'000'000;

// The product is a double, so there is no integer division; a total of 0 gives 0 rather than a
// division by zero.
double Percent(long long correct, long long total)
{
    return total == 0 ? 0.0 : 100.0 * correct / total;
}

/// The text up to the next separator (or the end), which is taken off the front of rest with it.
std::string_view TakeField(std::string_view& rest, char separator)
{
    // When the separator is missing, rest becomes a view with null data; when it was the last
    // character, rest is empty but its data is not null. Callers test data() to tell "no more
    // fields" from "one more, empty field": "a\t" holds two fields, "a" one.
    const std::size_t end = rest.find(separator);
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

/// A whole number of the field and nothing else, within [low, high].
std::optional<int> Number(std::string_view field, int low, int high, int base = 10)
{
    int value = 0;
    // from_chars takes no leading space or plus sign, and the check of end refuses trailing
    // characters: "05" gives 5, "5x" nothing. A minus sign is read, but the callers' lower bounds
    // of 0 or more refuse negative values.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

// The month must be 1 to 12, as it indexes the table. The century rule makes 1900 a year of 365
// days and 2000 a leap year.
int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CalendarDay> ParseDate(std::string_view field)
{
    if (field.size() != 10 || field[4] != '-' || field[7] != '-')
        return std::nullopt;
    const auto year = Number(field.substr(0, 4), 1900, 9999);
    const auto month = Number(field.substr(5, 2), 1, 12);
    if (!year || !month)
        return std::nullopt;
    // The day is checked last because its upper limit needs a valid year and month: "2023-02-29"
    // is refused, "2024-02-29" accepted.
    const auto day = Number(field.substr(8, 2), 1, DaysInMonth(*year, *month));
    if (!day)
        return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

std::string ReadError(const std::string& path, const std::string& reason)
{
    return "Could not read the practice history \"" + codepage::PathForMessage(path) + "\".\r\n" + reason +
           ".";
}

std::string Reason(int error)
{
    return std::strerror(error);
}

/// Why a file that opened is no history to read or add to, or empty for a regular file.
std::string NotARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    return S_ISDIR(mode) ? Reason(EISDIR) : "It is not a regular file";
}

/// The lines of a file from a line's start to a given size, one block at a time. A line ends at CR,
/// CR LF or a lone LF, as the file's writer and any editor may end it.
class LineScanner
{
public:
    /// A line: its number, where it starts, its bytes (empty when longer than kLongestLine: tooLong).
    struct Line
    {
        // Empty lines are counted here though they are never passed on, so the number matches what
        // an editor shows.
        std::size_t number;
        off_t start;
        // Points into the block or into m_carried, both of which are reused, so it is valid only
        // during the call of onLine.
        std::string_view text;
        bool tooLong;
    };

    LineScanner(int fd, off_t from, off_t size, std::size_t firstNumber)
        : m_fd(fd), m_offset(from), m_size(size), m_number(firstNumber), m_lineStart(from)
    {}

    /// Calls onLine(const Line&) for each line that is not empty until it returns false or the size is
    /// reached; the errno of a failed read, or 0.
    template <typename OnLine> int Scan(OnLine onLine)
    {
        // Sized for what is left, up to one block, so that a small file needs only a small buffer;
        // the clamp gives an empty one when the start is at or past the size.
        std::string block(static_cast<std::size_t>(std::clamp<off_t>(m_size - m_offset, 0, kReadBlock)),
                          '\0');
        while (m_offset < m_size) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(m_size - m_offset, kReadBlock));
            // pread takes its offset as an argument and leaves the file position alone, so an
            // interrupted read is simply repeated and a second scanner can use the same
            // descriptor.
            const ssize_t got = ::pread(m_fd, block.data(), want, m_offset);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (got == 0)
                break; // shortened since it was measured: what is there is all there is
            const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
            const off_t blockStart = m_offset;
            m_offset += got;
            std::size_t at = 0;
            // The last block ended in CR. A LF that opens this one belongs to that line end; taken
            // as an end of its own it would add an empty line and shift every later line number by
            // one.
            if (m_skipLf) {
                m_skipLf = false;
                if (bytes[0] == '\n') {
                    at = 1;
                    m_lineStart = blockStart + 1;
                }
            }
            while (at < bytes.size()) {
                const std::size_t end = LineEnd(bytes, at);
                if (end == std::string_view::npos) {
                    // No line end in the rest of the block: the part is kept and copied out before
                    // the next read overwrites it. If this was the last block, the EndLine after
                    // the loop passes on the unfinished line.
                    Keep(bytes.substr(at));
                    CarryOver();
                    break;
                }
                Keep(bytes.substr(at, end - at));
                if (!EndLine(onLine))
                    return 0;
                at = end + 1;
                // CR LF is one line end, so the LF is stepped over too. When CR is the last byte
                // of the block, the LF can only be looked for in the next one.
                if (bytes[end] == '\r') {
                    if (at == bytes.size())
                        m_skipLf = true;
                    else if (bytes[at] == '\n')
                        ++at;
                }
                m_lineStart = blockStart + static_cast<off_t>(at);
            }
        }
        (void)EndLine(onLine);
        return 0;
    }

private:
    /// The first CR or LF from at, or npos.
    static std::size_t LineEnd(std::string_view bytes, std::size_t at)
    {
        const char* begin = bytes.data() + at;
        const std::size_t length = bytes.size() - at;
        // The CR is searched for only before the first LF, so a file with LF ends is not scanned
        // to the end of the block for each line. In "ab\r\ncd" from 0, the LF is at 3, the CR is
        // found in the three bytes before it, and 2 is returned.
        const void* lf = std::memchr(begin, '\n', length);
        const std::size_t crLength =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : length;
        const void* cr = std::memchr(begin, '\r', crLength);
        const void* first = cr ? cr : lf;
        return first ? at + static_cast<std::size_t>(static_cast<const char*>(first) - begin)
                     : std::string_view::npos;
    }

    /// Part of the current line. A line within one block is not copied.
    void Keep(std::string_view part)
    {
        if (part.empty())
            return;
        // Set even for a line that turns out too long, so that it is still reported, with its
        // number and start but no text.
        m_started = true;
        if (m_tooLong)
            return;
        // Once the limit is passed the bytes gathered are dropped and the rest of the line is
        // skipped, so a file without line ends cannot fill the memory.
        if (m_pieceLength + part.size() > kLongestLine) {
            m_tooLong = true;
            m_carried.clear();
            return;
        }
        if (m_pieceLength == 0 && m_carried.empty()) {
            m_piece = part;
        } else {
            // The first piece may still be a view of the block; it has to be in m_carried before
            // the next part is added.
            if (m_carried.empty())
                m_carried.assign(m_piece);
            m_carried.append(part);
            // Set again after each append, which may have moved the string's buffer.
            m_piece = m_carried;
        }
        m_pieceLength += part.size();
    }

    /// The block is about to be read over: the line begun in it is copied.
    void CarryOver()
    {
        // If m_carried already holds the line, m_piece points there and not into the block, so
        // nothing needs copying.
        if (!m_tooLong && m_pieceLength > 0 && m_carried.empty()) {
            m_carried.assign(m_piece);
            m_piece = m_carried;
        }
    }

    // Hands over the current line if it has any bytes, then resets the state for the next one. The
    // line number goes up for empty lines too.
    template <typename OnLine> bool EndLine(OnLine& onLine)
    {
        bool more = true;
        if (m_started)
            more = onLine(Line{m_number, m_lineStart, m_tooLong ? std::string_view() : m_piece, m_tooLong});
        ++m_number;
        m_started = false;
        m_tooLong = false;
        m_pieceLength = 0;
        m_piece = {};
        m_carried.clear();
        return more;
    }

    int m_fd;
    off_t m_offset;
    off_t m_size;
    std::size_t m_number;
    off_t m_lineStart;
    // The line before ended in CR at the very end of a block.
    bool m_skipLf = false;
    bool m_started = false;
    bool m_tooLong = false;
    std::size_t m_pieceLength = 0;
    std::string_view m_piece;
    // Holds a line that crosses blocks; empty while the line lies within one.
    std::string m_carried;
};

} // namespace

// Extra characters enlarge the divisor: 8 correct, 1 missed, 1 wrong and 2 extra give 8 of 12, or
// 66.67. The first operand is widened so that the whole sum is made in 64 bits.
double HistoryRecord::AccuracyPercent() const
{
    return Percent(Correct, static_cast<long long>(Correct) + Missed + Wrong + Extra);
}

HistoryRecord RecordOf(const CopyScore& score, const CalendarDay& date, int hour, int minute,
                       std::string practice, int codeSpeed, int charSpeed, bool cancelled)
{
    // Tabs separate the fields and CR or LF ends a line, so any of them in the name would make the
    // record unreadable.
    for (char& c : practice)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return {date,
            hour,
            minute,
            std::move(practice),
            codeSpeed,
            charSpeed,
            score.Correct,
            score.Missed,
            score.Wrong,
            score.Extra,
            {score.PerCharacter.begin(), score.PerCharacter.end()},
            cancelled};
}

// Writes eleven fields: date, time, practice with its marks, the two speeds, accuracy, the four
// counts and the characters. The tabs around the practice come from head and numbers, and the last
// field is empty when no character was counted.
std::string FormatHistoryLine(const HistoryRecord& r)
{
    char head[64];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d\t%02d:%02d\t", r.Date.Year, r.Date.Month, r.Date.Day,
                  r.Hour, r.Minute);
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "\t%d\t%d\t%s\t%d\t%d\t%d\t%d\t", r.CodeSpeed, r.CharSpeed,
                  AccuracyFigure(r.AccuracyPercent()).c_str(), r.Correct, r.Missed, r.Wrong, r.Extra);
    // The cancelled mark goes last, so the parser has to take it off first.
    std::string line = head + r.Practice + (r.Sending ? std::string(kSendingMark) : std::string()) +
                       (r.Cancelled ? std::string(kCancelledMark) : std::string()) + numbers;
    bool first = true;
    for (const auto& [code, c] : r.PerCharacter) {
        char item[64];
        // The code in two hex digits, then sent, correct, missed and wrong: an E (45 hex) sent 10
        // times with 8 correct, 1 missed and 1 wrong becomes "45:10:8:1:1".
        std::snprintf(item, sizeof item, "%s%02X:%d:%d:%d:%d", first ? "" : " ", code, c.Sent, c.Correct,
                      c.Missed, c.Wrong);
        line += item;
        first = false;
    }
    return line;
}

// Accepts a line only if it is complete and its figures agree, so that a damaged line is reported
// rather than counted. Anything out of range, missing or left over gives nullopt.
std::optional<HistoryRecord> ParseHistoryLine(std::string_view line)
{
    std::string_view rest = line;
    std::string_view fields[11];
    for (std::string_view& field : fields) {
        // Null data means that the previous field was the last, so the line has fewer than eleven.
        if (rest.data() == nullptr)
            return std::nullopt;
        field = TakeField(rest, '\t');
    }
    if (rest.data() != nullptr)
        return std::nullopt; // more than eleven fields
    HistoryRecord r;
    const auto date = ParseDate(fields[0]);
    const std::string_view time = fields[1];
    if (!date || time.size() != 5 || time[2] != ':')
        return std::nullopt;
    const auto hour = Number(time.substr(0, 2), 0, 23);
    const auto minute = Number(time.substr(3, 2), 0, 59);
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
    std::string_view practice = fields[2];
    // The marks come off in the reverse of the order they were written in. The size test leaves a
    // name that consists of the mark alone untouched.
    if (practice.size() > kCancelledMark.size() && practice.ends_with(kCancelledMark)) {
        r.Cancelled = true;
        practice.remove_suffix(kCancelledMark.size());
    }
    if (practice.size() > kSendingMark.size() && practice.ends_with(kSendingMark)) {
        r.Sending = true;
        practice.remove_suffix(kSendingMark.size());
    }
    r.Practice = std::string(practice);
    r.CodeSpeed = *codeSpeed;
    r.CharSpeed = *charSpeed;
    r.Correct = *correct;
    r.Missed = *missed;
    r.Wrong = *wrong;
    r.Extra = *extra;
    // The accuracy is written for a reader of the file; it must agree with the counts it came from, as
    // shown, or rounded to the nearest tenth as the history was written before.
    char nearest[32];
    // For 2 correct of 3, AccuracyFigure gives "66.6" and the rounded form "66.7"; both are
    // accepted, any other text is not.
    const int nearestLength = std::snprintf(nearest, sizeof nearest, "%.1f", r.AccuracyPercent());
    if (fields[5] != AccuracyFigure(r.AccuracyPercent()) &&
        fields[5] != std::string_view(nearest, static_cast<std::size_t>(nearestLength)))
        return std::nullopt;
    // Sums in 64 bits: each count may be up to kMostCount.
    long long totalCorrect = 0, totalMissed = 0, totalWrong = 0;
    // An empty last field still has non-null data and would enter the loop below, where an empty
    // item is refused. Replacing it with a null view lets a line without characters through to the
    // check of the totals.
    std::string_view items = fields[10].empty() ? std::string_view() : fields[10];
    r.PerCharacter.reserve(static_cast<std::size_t>(std::count(items.begin(), items.end(), ' ')) + 1);
    while (items.data() != nullptr) {
        // For "45:10:8:1:1" the code is 45 hex, prefix and colon are removed, three fields are
        // taken off and the remaining "1" is the wrong count. A surplus colon stays in that
        // remainder and makes Number fail; a space at the end of the field leaves an empty item,
        // which is refused.
        std::string_view item = TakeField(items, ' ');
        if (item.size() < 4 || item[2] != ':')
            return std::nullopt;
        const auto code = Number(item.substr(0, 2), 1, 255, 16);
        item.remove_prefix(3);
        const auto sent = Number(TakeField(item, ':'), 1, kMostCount);
        const auto ok = Number(TakeField(item, ':'), 0, kMostCount);
        const auto lost = Number(TakeField(item, ':'), 0, kMostCount);
        const auto bad = Number(item, 0, kMostCount);
        // Every sending of a character was correct, missed or wrong, so the three must add up to
        // the number sent.
        if (!code || !sent || !ok || !lost || !bad || static_cast<long long>(*ok) + *lost + *bad != *sent)
            return std::nullopt;
        r.PerCharacter.emplace_back(static_cast<unsigned char>(*code),
                                    CharacterCounts{*sent, *ok, *lost, *bad});
        totalCorrect += *ok;
        totalMissed += *lost;
        totalWrong += *bad;
    }
    // Extra characters have no share in the per-character counts, so r.Extra cannot be checked
    // here.
    if (totalCorrect != r.Correct || totalMissed != r.Missed || totalWrong != r.Wrong)
        return std::nullopt;
    // Written in the order of the codes; a file put in another order by hand is read all the same.
    const auto byCode = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(r.PerCharacter.begin(), r.PerCharacter.end(), byCode))
        std::sort(r.PerCharacter.begin(), r.PerCharacter.end(), byCode);
    // Needs the sorted order, in which two entries for the same code stand side by side; such a
    // line is refused.
    if (std::adjacent_find(r.PerCharacter.begin(), r.PerCharacter.end(), [](const auto& a, const auto& b) {
            return a.first == b.first;
        }) != r.PerCharacter.end())
        return std::nullopt;
    return r;
}

// Returns what could be read together with a message about what could not. A file that does not
// exist yet is an empty history and no problem.
HistoryReadResult ReadHistory(const std::string& path, std::size_t mostRecords)
{
    HistoryReadResult result;
    // Not blocking on a named pipe put in the file's place; a regular file opens at once either way.
    const documents::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno != ENOENT)
            result.Problem = ReadError(path, Reason(errno));
        return result;
    }
    struct stat status
    {
    };
    if (::fstat(file.Get(), &status) != 0) {
        result.Problem = ReadError(path, Reason(errno));
        return result;
    }
    if (const std::string reason = NotARegularFile(status.st_mode); !reason.empty()) {
        result.Problem = ReadError(path, reason);
        return result;
    }
    // Both passes stop at this size, so a line appended by another program in between does not
    // upset the count of lines.
    const off_t size = status.st_size;

    // First the starts of the newest lines, without reading any record: only those are read.
    struct Start
    {
        off_t offset = 0;
        std::size_t number = 1;
    };
    std::vector<Start> newest; // a ring once it holds mostRecords
    newest.reserve(std::min<std::size_t>(mostRecords, static_cast<std::size_t>(size) / 64 + 1));
    std::size_t lines = 0;
    int error = LineScanner(file.Get(), 0, size, 1).Scan([&](const LineScanner::Line& line) {
        if (newest.size() < mostRecords)
            newest.push_back({line.start, line.number});
        else if (mostRecords > 0)
            newest[lines % mostRecords] = {line.start, line.number};
        ++lines;
        return true;
    });
    if (error != 0) {
        result.Problem = ReadError(path, Reason(error));
        return result;
    }
    if (lines == 0 || mostRecords == 0) {
        result.LeftOut = lines;
        return result;
    }
    result.LeftOut = lines > mostRecords ? lines - mostRecords : 0;
    const Start first = lines > mostRecords ? newest[lines % mostRecords] : newest[0];

    std::vector<std::size_t> damaged;
    std::size_t damagedCount = 0;
    result.Records.reserve(std::min(lines, mostRecords));
    // Starts at the saved offset with that line's own number, so the damaged lines are named as an
    // editor counts them.
    error =
        LineScanner(file.Get(), first.offset, size, first.number).Scan([&](const LineScanner::Line& line) {
            std::optional<HistoryRecord> record;
            if (!line.tooLong)
                record = ParseHistoryLine(line.text);
            if (record) {
                result.Records.push_back(std::move(*record));
            } else {
                // Only the first five numbers are listed; the others appear in the message as a
                // count.
                if (damaged.size() < 5)
                    damaged.push_back(line.number);
                ++damagedCount;
            }
            // Damaged lines use up places as well: older lines are not read to make up for them.
            return result.Records.size() + damagedCount < mostRecords;
        });
    if (result.LeftOut > 0)
        result.Problem = "The practice history \"" + codepage::PathForMessage(path) + "\" holds " +
                         std::to_string(result.LeftOut) + " older " +
                         (result.LeftOut == 1 ? "copy" : "copies") + " that " +
                         (result.LeftOut == 1 ? "was" : "were") + " left out: the newest " +
                         std::to_string(mostRecords) + " are shown.";
    if (damagedCount > 0) {
        std::string numbers;
        for (std::size_t k = 0; k < damaged.size(); ++k)
            numbers += (k == 0 ? "" : ", ") + std::to_string(damaged[k]);
        if (damagedCount > damaged.size())
            numbers += " and " + std::to_string(damagedCount - damaged.size()) + " more";
        result.Problem += std::string(result.Problem.empty() ? "" : "\r\n") +
                          (damagedCount == 1 ? "Line " : "Lines ") + numbers + " of the practice history \"" +
                          codepage::PathForMessage(path) + "\" " + (damagedCount == 1 ? "is" : "are") +
                          " damaged and " + (damagedCount == 1 ? "was" : "were") +
                          " left out. The rest of the history is shown.";
    }
    // A read that failed midway keeps the records parsed before it and adds its reason to the
    // other messages.
    if (error != 0)
        result.Problem += (result.Problem.empty() ? "" : "\r\n") + ReadError(path, Reason(error));
    return result;
}

// Adds one record to the file, creating it if need be; the message for the user on failure, else
// empty. The folder must exist already, as open does not make it.
std::string AppendHistory(const std::string& path, const HistoryRecord& record)
{
    const auto failedFor = [&](const std::string& reason) {
        return "The score could not be added to the practice history \"" + codepage::PathForMessage(path) +
               "\".\r\n" + reason + ".";
    };
    const auto failed = [&](int error) { return failedFor(Reason(error)); };
    // O_APPEND puts each write at the current end even if another program has added to the file;
    // reading is needed as well, to look at the last byte.
    documents::FileDescriptor file(
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (file.Get() < 0)
        return failed(errno);
    struct stat status
    {
    };
    if (::fstat(file.Get(), &status) != 0)
        return failed(errno);
    if (const std::string reason = NotARegularFile(status.st_mode); !reason.empty())
        return failedFor(reason);
    // A line torn by an earlier failed append must not swallow the new one.
    std::string text;
    // Starts as a line end, so an empty file gets no blank line in front of its first record.
    char last = '\n';
    if (status.st_size > 0 && ::pread(file.Get(), &last, 1, status.st_size - 1) != 1)
        return failed(errno);
    if (last != '\n')
        text = "\r\n";
    text += FormatHistoryLine(record) + "\r\n";
    documents::IgnoreFileSizeSignal();
    // write may take only part of the text, so the loop goes on from what is done.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(file.Get(), text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : EIO;
            // Take back a torn line, unless another program has appended meanwhile; where it stays, the
            // next append starts a new line after it.
            struct stat now
            {
            };
            // The size shows whether only this call has added bytes. If the file had 1000 and 40
            // were written, a size of 1040 allows cutting it back to 1000; at 1100 a cut would
            // destroy another program's record.
            if (done > 0 && ::fstat(file.Get(), &now) == 0 &&
                now.st_size == status.st_size + static_cast<off_t>(done)) {
                [[maybe_unused]] const int kept = ::ftruncate(file.Get(), status.st_size);
            }
            return failed(error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    // Some file systems report a failed write only on closing, so the record counts as added only
    // after this succeeds.
    if (const int error = file.Close(); error != 0)
        return failed(error);
    return {};
}

// Adds up the counts of a day before dividing, so longer copies weigh more: 9 of 10 and 50 of 100
// give 59 of 110, about 53.6, not the mean of 90 and 50. Days without a counted copy do not
// appear.
std::vector<DayAccuracy> AccuracyByDay(const std::vector<HistoryRecord>& records, CancelledCopies cancelled)
{
    struct Totals
    {
        long long Correct = 0;
        long long All = 0;
        int Copies = 0;
    };
    std::map<CalendarDay, Totals> days;
    for (const HistoryRecord& r : records) {
        if (!Counts(r, cancelled))
            continue;
        Totals& t = days[r.Date];
        t.Correct += r.Correct;
        t.All += static_cast<long long>(r.Correct) + r.Missed + r.Wrong + r.Extra;
        ++t.Copies;
    }
    std::vector<DayAccuracy> result;
    for (const auto& [day, t] : days)
        result.push_back({day, Percent(t.Correct, t.All), t.Copies});
    return result;
}

std::map<unsigned char, CharacterCounts> CountsByCharacter(const std::vector<HistoryRecord>& records,
                                                           CancelledCopies cancelled)
{
    // Summed by code first: a long history has a hundred thousand records of a few dozen characters. In 64
    // bits, and kept within an int after (only a damaged file comes near it), the proportions kept.
    struct Sums
    {
        long long Sent = 0, Correct = 0, Missed = 0, Wrong = 0;
    };
    std::array<Sums, 256> byCode{};
    for (const HistoryRecord& r : records) {
        if (!Counts(r, cancelled))
            continue;
        for (const auto& [code, c] : r.PerCharacter) {
            Sums& t = byCode[code];
            t.Sent += c.Sent;
            t.Correct += c.Correct;
            t.Missed += c.Missed;
            t.Wrong += c.Wrong;
        }
    }
    std::map<unsigned char, CharacterCounts> total;
    // Going through the codes upwards yields the characters in order; those never sent get no
    // entry.
    for (std::size_t code = 0; code < byCode.size(); ++code) {
        const Sums& t = byCode[code];
        if (t.Sent == 0)
            continue;
        // Normally 1, which leaves the counts as they are. A sum of 3,000,000,000 sent gives 1 + 1
        // = 2, so all four counts are halved and 1,500,000,000 fits an int. Division rounds down,
        // so scaled parts may add up to slightly less than the scaled number sent.
        const long long scale = t.Sent / std::numeric_limits<int>::max() + 1;
        const auto within = [scale](long long n) { return static_cast<int>(n / scale); };
        total.emplace(static_cast<unsigned char>(code),
                      CharacterCounts{within(t.Sent), within(t.Correct), within(t.Missed), within(t.Wrong)});
    }
    return total;
}

} // namespace practice
