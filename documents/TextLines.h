#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

namespace documents {

/// The text store: 300 lines numbered 1 to 300, each at most 100 single-byte (code page 1252) characters.
/// It keeps no count; every reader is told how many lines to take.
class TextLines
{
public:
    static constexpr int kLines = 300;
    static constexpr std::size_t kLineLength = 100;

    /// Line n, 1 <= n <= 300.
    [[nodiscard]] const std::string& Line(int n) const
    {
        assert(n >= 1 && n <= kLines && "line number out of range");
        return m_lines[static_cast<std::size_t>(n - 1)];
    }
    /// Stores text as line n, cut to 100 characters.
    void SetLine(int n, std::string text)
    {
        assert(n >= 1 && n <= kLines && "line number out of range");
        if (text.size() > kLineLength)
            text.resize(kLineLength);
        m_lines[static_cast<std::size_t>(n - 1)] = std::move(text);
    }
    /// Stores lines as lines 1 onwards (each cut to 100 characters, any past 300 dropped) and empties the
    /// lines after them.
    void Fill(const std::vector<std::string>& lines)
    {
        Clear();
        for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kLines); ++i)
            SetLine(static_cast<int>(i) + 1, lines[i]);
    }
    /// Empties all 300 lines.
    void Clear()
    {
        for (std::string& line : m_lines)
            line.clear();
    }

private:
    std::array<std::string, kLines> m_lines;
};

} // namespace documents
