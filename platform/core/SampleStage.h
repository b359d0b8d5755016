#pragma once

#include <cstddef>
#include <functional>
#include <memory>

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

/// Makes a fresh stage for a piece's samples at a sample rate; called on the thread that hands the piece
/// over (never the audio thread), so it may allocate.
using StageMaker = std::function<std::unique_ptr<SampleStage>(double sampleRateHz)>;

} // namespace platform
