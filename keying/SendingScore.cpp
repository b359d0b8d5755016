/*
 * Hands the whole decoded text to the copy scorer as a single line.
 */
#include "keying/SendingScore.h"

namespace keying {

practice::CopyScore ScoreSending(const std::vector<std::string>& shownLines, std::string_view decoded)
{
    return practice::ScoreCopy(shownLines, {std::string(decoded)}, engine::CodeTable::Standard);
}

} // namespace keying
