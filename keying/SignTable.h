#pragma once

#include <map>
#include <string>
#include <string_view>

namespace keying {

/// What a pattern of dots and dashes (".-") reads as: the characters of the Standard code table and the
/// prosigns ("<AR>"). Where several signs share a pattern ("+" and "<AR>", "/" and "<DN>"), a letter or
/// digit comes first, then punctuation, then a prosign; a text that the learner keys can put its own
/// signs first.
class SignTable
{
public:
    SignTable();
    /// Every sign of text (a character, or a prosign written "<AR>") wins its pattern from now on.
    void Prefer(std::string_view text);
    /// The sign of a pattern; empty when no sign has it.
    [[nodiscard]] std::string SignOf(const std::string& pattern) const;
    /// The pattern of a sign ("A", "<AR>"); empty when it is none.
    [[nodiscard]] static std::string PatternOf(std::string_view sign);

private:
    std::map<std::string, std::string> m_signs;
};

} // namespace keying
