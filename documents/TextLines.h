#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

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
