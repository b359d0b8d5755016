#pragma once

#include "platform/core/Oscillator.h"
#include "platform/core/ToneOutput.h"

#include <cstddef>
#include <cstdint>

namespace platform {

/// Places keying events, which carry clock instants, on the sample clock of an output stream, so that
/// each edge sounds a constant latency after its instant and every mark and space keeps its length to
/// within a sample, however late the events arrive within the latency and however the stream's buffers
/// fall. It runs on the stream's own thread; nothing in it locks, allocates or logs.
///
/// The mapping from clock to samples comes from the stream's own sample count: at each buffer the clock
/// reading minus the count (as seconds) is the buffer's offset, and the lowest offset over the last
/// second is the estimate, since a buffer can only be asked for late, never early. The mapping follows
/// the estimate slowly, and only in the silence before a mark, so that the sample clock's drift against
/// the system clock never shortens or lengthens a mark. An event that comes too late for its sample plays
/// at once and the mapping starts again from it; the extra latency that leaves is worked off in the
/// silences that follow.
///
/// In Relaxed mode the latency need not stay constant, only safe: when the estimate moves later (the
/// stream now asks for its buffers later, as when the sound server changes its own latency), the mapping
/// follows at the drift rate alone, so that the silences keep their lengths while the extra latency is
/// worked off; when it moves earlier, it is followed as fast as in Interactive mode.
class ToneScheduler
{
public:
    /// Buffers in the first kSettleSeconds of a stream do not count for the estimate: the stream fills
    /// its device buffer then, faster than real time.
    static constexpr double kSettleSeconds = 0.15;
    /// The mapping is corrected only when it is off the estimate by more than this,
    static constexpr double kDeadbandSeconds = 0.0003;
    /// and in one silence by at most this fraction of it,
    static constexpr double kMaxStepFraction = 0.01;
    /// and, while it is off by less than kLargeSeconds (drift), by at most kMaxStepSeconds;
    static constexpr double kMaxStepSeconds = 0.0002;
    static constexpr double kLargeSeconds = 0.002;
    /// further off than this (after a long stall of the stream, say), it starts again at once.
    static constexpr double kRestartSeconds = 0.050;

    ToneScheduler(double sampleRateHz, double latencySeconds, LatencyMode mode = LatencyMode::Interactive);

    /// Stream thread, first in every buffer: nowSeconds is the clock read at the start of the buffer.
    void BeginBuffer(double nowSeconds) noexcept;
    /// Stream thread: places one event; false when the synthesiser has no room (offer it again later).
    bool Place(const KeyingEvent& event) noexcept;
    /// Stream thread: writes the buffer's samples.
    void Render(float* out, std::size_t frames) noexcept { m_oscillator.Render(out, frames); }

    /// True when nothing is waiting to play and no edge is under way.
    [[nodiscard]] bool Idle() const { return m_oscillator.Idle(); }
    /// True once the stream has run past its settling time.
    [[nodiscard]] bool Settled() const { return m_settled; }
    /// How often the mapping started again: an event came too late, or the stream had stalled.
    [[nodiscard]] int Restarts() const { return m_restarts; }
    /// The sample at which an instant sounds under the present mapping (fractional).
    [[nodiscard]] double SampleFor(double atSeconds) const;
    /// The clock reading at sample 0 that the mapping uses, or would use if an event came now.
    [[nodiscard]] double MappingOffset() const { return m_mapped ? m_offset : Estimate(); }
    [[nodiscard]] const Oscillator& Synthesiser() const { return m_oscillator; }

private:
    [[nodiscard]] double Estimate() const;
    void FollowEstimate(double silenceSeconds);

    Oscillator m_oscillator;
    double m_rate;
    double m_latency;
    LatencyMode m_mode;

    bool m_mapped = false;
    double m_offset = 0.0; ///< clock seconds at sample 0, as the mapping has it
    double m_lastEdgeSeconds = 0.0;
    int m_restarts = 0;

    bool m_started = false;
    bool m_settled = false;
    double m_firstBufferSeconds = 0.0;
    double m_bucketStartSeconds = 0.0;
    double m_previousBucketMin = 0.0;
    double m_bucketMin = 0.0;
    bool m_havePrevious = false;
};

} // namespace platform
