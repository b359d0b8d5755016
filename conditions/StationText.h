#pragma once

#include "conditions/Random.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace conditions {

/// A line that another station on the band sends: a CQ call, or an over of a QSO with a station of its
/// own, with made-up calls, reports, names and places. Written into a buffer of its own (no allocation:
/// the live output makes them on its audio thread).
class StationText
{
public:
    static constexpr std::size_t kCapacity = 160;

    /// A new line for the station with the call myCall (from Call) and the partner theirCall.
    std::string_view Next(Random& random, std::string_view myCall, std::string_view theirCall);
    /// A made-up call sign such as "DL4XKA", written into call (at least 8 characters).
    static std::string_view Call(Random& random, std::array<char, 8>& call);

private:
    void Append(std::string_view text);

    std::array<char, kCapacity> m_text{};
    std::size_t m_length = 0;
};

} // namespace conditions
