#include "documents/DocumentBytes.h"

#include "codepage/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace documents {

namespace {

constexpr std::size_t kNotKept = std::numeric_limits<std::size_t>::max();
// The table that finds the lines kept between an edit's first and last changed line; a larger middle (a
// whole new text pasted over a long file) counts as all changed.
constexpr std::size_t kMaxAlignmentCells = 4 * 1024 * 1024;

std::string_view LineEnd(std::string_view bytes)
{
    if (bytes.ends_with("\r\n"))
        return "\r\n";
    if (bytes.ends_with('\r'))
        return "\r";
    if (bytes.ends_with('\n'))
        return "\n";
    return {};
}

bool ShownAt(const FileLine& line, const std::vector<std::string>& window, std::size_t at)
{
    return line.shown.size() <= window.size() - at &&
           std::equal(line.shown.begin(), line.shown.end(), window.begin() + static_cast<std::ptrdiff_t>(at));
}

// For each file line, the window line where it still stands unchanged, or kNotKept: the most file lines
// that the window still holds in their order (a longest common subsequence, the same lines first and last
// taken at once, since most edits are local).
std::vector<std::size_t> Align(const std::vector<FileLine>& lines, const std::vector<std::string>& window)
{
    std::vector<std::size_t> at(lines.size(), kNotKept);
    std::size_t fileBegin = 0;
    std::size_t windowBegin = 0;
    while (fileBegin < lines.size() && ShownAt(lines[fileBegin], window, windowBegin)) {
        at[fileBegin] = windowBegin;
        windowBegin += lines[fileBegin++].shown.size();
    }
    std::size_t fileEnd = lines.size();
    std::size_t windowEnd = window.size();
    while (fileEnd > fileBegin && lines[fileEnd - 1].shown.size() <= windowEnd - windowBegin &&
           ShownAt(lines[fileEnd - 1], window, windowEnd - lines[fileEnd - 1].shown.size())) {
        windowEnd -= lines[--fileEnd].shown.size();
        at[fileEnd] = windowEnd;
    }

    const std::size_t rows = fileEnd - fileBegin;
    const std::size_t columns = windowEnd - windowBegin;
    if (rows == 0 || columns == 0 || (rows + 1) > kMaxAlignmentCells / (columns + 1))
        return at;
    // most[r][c]: how many of the file lines from fileBegin + r stand unchanged in the window lines from
    // windowBegin + c.
    std::vector<std::uint32_t> most((rows + 1) * (columns + 1), 0);
    const auto cell = [&](std::size_t r, std::size_t c) -> std::uint32_t& {
        return most[r * (columns + 1) + c];
    };
    const auto keptHere = [&](std::size_t r, std::size_t c) {
        const FileLine& line = lines[fileBegin + r];
        return line.shown.size() <= columns - c && ShownAt(line, window, windowBegin + c);
    };
    for (std::size_t r = rows; r-- > 0;)
        for (std::size_t c = columns; c-- > 0;) {
            std::uint32_t best = std::max(cell(r + 1, c), cell(r, c + 1));
            if (keptHere(r, c))
                best = std::max(best, 1 + cell(r + 1, c + lines[fileBegin + r].shown.size()));
            cell(r, c) = best;
        }
    for (std::size_t r = 0, c = 0; r < rows && c < columns;) {
        const std::size_t size = lines[fileBegin + r].shown.size();
        if (keptHere(r, c) && cell(r, c) == 1 + cell(r + 1, c + size)) {
            at[fileBegin + r] = windowBegin + c;
            c += size;
            ++r;
        } else if (cell(r, c) == cell(r + 1, c)) {
            ++r;
        } else {
            ++c;
        }
    }
    return at;
}

} // namespace

DocumentBytes::DocumentBytes(const FileBytes& file, std::vector<FileLine> lines, TextEncoding encoding)
    : m_byteOrderMark(file.byteOrderMark), m_rest(file.rest), m_whole(file.whole), m_encoding(encoding)
{
    if (!m_whole)
        return;
    m_lines = std::move(lines);
    // New lines end as most of the file's lines do; CR LF wins a tie, as the program's own files have it.
    constexpr std::array<std::string_view, 3> kEnds = {"\r\n", "\n", "\r"};
    std::array<std::size_t, 3> counts{};
    for (const FileLine& line : m_lines)
        for (std::size_t i = 0; i < kEnds.size(); ++i)
            if (LineEnd(line.bytes) == kEnds[i])
                ++counts[i];
    const auto most = std::max_element(counts.begin(), counts.end());
    m_lineEnd = kEnds[static_cast<std::size_t>(most - counts.begin())];
}

SavePlan DocumentBytes::PlanSave(const std::vector<std::string>& windowLines) const
{
    SavePlan plan;
    plan.partOfFileLost = !m_whole;
    const std::vector<std::size_t> at = Align(m_lines, windowLines);

    std::vector<bool> kept(windowLines.size(), false);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (at[i] != kNotKept)
            std::fill_n(kept.begin() + static_cast<std::ptrdiff_t>(at[i]), m_lines[i].shown.size(), true);
    // A character that code page 1252 lacks makes the whole file UTF-8, the kept bytes converted with it.
    bool utf8 = m_encoding == TextEncoding::Utf8;
    for (std::size_t j = 0; j < windowLines.size() && !utf8; ++j)
        utf8 = !kept[j] && !codepage::FitsCp1252(windowLines[j]);
    const bool convert = utf8 && m_encoding == TextEncoding::Cp1252;
    const auto own = [convert](const std::string& bytes) {
        return convert ? codepage::Cp1252ToUtf8(bytes) : bytes;
    };
    plan.encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp1252;

    std::vector<FileLine> written;
    std::string data = m_byteOrderMark;
    // A file's last line may have no line end; anything written after it needs one.
    const auto append = [&](FileLine line) {
        if (!written.empty() && LineEnd(written.back().bytes).empty()) {
            written.back().bytes += m_lineEnd;
            data += m_lineEnd;
        }
        data += line.bytes;
        written.push_back(std::move(line));
    };

    std::vector<std::size_t> dropped; // file lines not kept since the last kept one
    std::size_t next = 0;             // the next window line to write
    for (std::size_t i = 0; i <= m_lines.size(); ++i) {
        if (i < m_lines.size() && at[i] == kNotKept) {
            dropped.push_back(i);
            continue;
        }
        const std::size_t keptAt = i < m_lines.size() ? at[i] : windowLines.size();
        // Lines removed are the user's choice; lines cut and then replaced by an edit lose their end.
        if (keptAt > next)
            for (const std::size_t d : dropped)
                if (m_lines[d].cut)
                    plan.shortenedLines.push_back(d + 1);
        dropped.clear();
        for (; next < keptAt; ++next) {
            const std::string& line = windowLines[next];
            append({{line}, (utf8 ? line : codepage::Utf8ToCp1252(line)) + m_lineEnd, false});
        }
        if (i < m_lines.size()) {
            const FileLine& line = m_lines[i];
            append({line.shown, own(line.bytes), line.cut});
            next += line.shown.size();
        }
    }
    data += own(m_rest);

    plan.data = std::move(data);
    plan.written.m_byteOrderMark = m_byteOrderMark;
    plan.written.m_lines = std::move(written);
    plan.written.m_rest = own(m_rest);
    plan.written.m_encoding = plan.encoding;
    plan.written.m_lineEnd = m_lineEnd;
    return plan;
}

} // namespace documents
