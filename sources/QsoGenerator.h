#pragma once

#include "sources/SourceRandom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sources {

/// The two kinds of contact: a ragchew (CQ, answer, reports, names, locations, rigs, weather, sign-off)
/// and a contest exchange (CQ TEST, the call, 5NN and the exchange, TU).
enum class QsoStyle
{
    Ragchew,
    Contest,
};

/// The longest line a QSO is written in, so that a sending (which sends the first 100 characters of
/// each line) never cuts one.
inline constexpr std::size_t kQsoLineLength = 60;

/// One whole contact as lines of text, each over starting a line of its own. Prosigns are written in
/// angle brackets (<AR>, <KN>, <SK>, <BT>); every other character is a letter, a digit, "/", "?" or a
/// space. The calls, names, places, rigs and weather come from random, so every contact differs.
[[nodiscard]] std::vector<std::string> GenerateQso(QsoStyle style, SourceRandom& random);

/// count contacts from seed, one empty line between two of them: equal seeds give equal text.
[[nodiscard]] std::vector<std::string> GenerateQsos(QsoStyle style, int count, std::uint64_t seed);

} // namespace sources
