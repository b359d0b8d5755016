#pragma once

#include <cstddef>

namespace platform {

/// A stage that the samples of the wanted signal pass through right after they are synthesised, on their
/// way to a file or the speaker: band conditions, for one. It sees every sample once, in order, from
/// sample 0 of a piece or a file.
///
/// Process runs on the audio thread of the live output: it must not allocate, lock or log.
class SampleStage
{
public:
    virtual ~SampleStage() = default;
    /// Replaces samples[0..frames) (full scale 1.0) with what the stage makes of them.
    virtual void Process(float* samples, std::size_t frames) noexcept = 0;
};

} // namespace platform
