#pragma once

#include "keying/KeyTime.h"
#include "platform/core/WavFile.h"

#include <cstdint>
#include <vector>

namespace keying {

/// The silence kept before the first mark and after the last of a saved sidetone.
inline constexpr Seconds kSidetoneMargin{0.25};

/// The sidetone of keyed edges as audio: the same keyed sine, with the same soft edges, as the sound
/// output plays, from kSidetoneMargin before the first key-down to kSidetoneMargin after the last edge.
/// Empty audio when no key-down was keyed.
[[nodiscard]] platform::WavAudio SidetoneAudio(const std::vector<KeyEdge>& edges, std::uint16_t frequencyHz,
                                               int sampleRateHz);

} // namespace keying
