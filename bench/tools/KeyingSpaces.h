#pragma once

// The spaces of a keying that the analysers tell signs apart by.

#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <vector>

namespace bench {

/// The shortest space between two marks (an element's pause), and the shortest of the spaces clearly
/// longer than it (by half as much again): the silence between two signs.
struct KeyingSpaces
{
    double elementSeconds = 1e9;
    double signSeconds = 1e9;
};

inline KeyingSpaces SpacesOf(const std::vector<platform::KeyedMark>& marks)
{
    KeyingSpaces spaces;
    for (std::size_t i = 0; i + 1 < marks.size(); ++i)
        spaces.elementSeconds =
            std::min(spaces.elementSeconds, marks[i + 1].startSeconds - marks[i].endSeconds);
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
        const double space = marks[i + 1].startSeconds - marks[i].endSeconds;
        if (space > 1.5 * spaces.elementSeconds)
            spaces.signSeconds = std::min(spaces.signSeconds, space);
    }
    return spaces;
}

} // namespace bench
