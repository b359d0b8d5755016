#pragma once

#include "platform/core/Oscillator.h"
#include "platform/core/ToneOutput.h"

#include <cstddef>
#include <cstdint>

namespace platform {

/// Turns a piece's keying into samples with the synthesiser, from one of its moments on: the sample at
/// which it starts is the moment fromSeconds. One renderer plays piece after piece (Start again once Done),
/// its samples counted on from the first. The offline renderer and the sound output both render through it, so that a
/// piece gives the very same samples in a file as from the speaker, however the buffers fall.
///
/// Nothing in it allocates, locks or logs: the sound output runs it on its audio thread. The keying
/// must outlive the renderer's use of it.
class PieceRenderer
{
public:
    explicit PieceRenderer(double sampleRateHz) : m_oscillator(sampleRateHz) {}

    /// Plays keying (may be null: silence) from its moment fromSeconds, which is the sample originSample
    /// (NextSample() or later; silence until then); events before firstSeconds (at least fromSeconds) are
    /// left out. Call before rendering, and again for the next piece once Done.
    void Start(const Keying* keying, double fromSeconds, double firstSeconds, std::int64_t originSample) noexcept;
    void Start(const Keying* keying, double fromSeconds, double firstSeconds) noexcept
    {
        Start(keying, fromSeconds, firstSeconds, NextSample());
    }
    void Start(const Keying* keying, double fromSeconds) noexcept { Start(keying, fromSeconds, fromSeconds); }
    /// Nothing meant for after the moment endSeconds sounds; a tone sounding then stops there (or at
    /// once, when that moment has been rendered already).
    void End(double endSeconds) noexcept;
    /// Drops what is scheduled and any edge under way (see Oscillator::Silence) and ends the piece.
    void Silence() noexcept;
    /// Writes the next frames samples (full scale 1.0).
    void Render(float* out, std::size_t frames) noexcept;

    /// The piece's moment at a sample.
    [[nodiscard]] double MomentOf(double sample) const
    {
        return m_from + (sample - static_cast<double>(m_origin)) / m_oscillator.SampleRateHz();
    }
    [[nodiscard]] std::int64_t NextSample() const { return m_oscillator.NextSample(); }
    /// Every event has sounded (or was cut off) and the tone is silent.
    [[nodiscard]] bool Done() const;

private:
    void Feed() noexcept;
    [[nodiscard]] double SampleOf(double moment) const;

    Oscillator m_oscillator;
    const Keying* m_keying = nullptr;
    std::size_t m_next = 0;
    double m_from = 0.0;
    std::int64_t m_origin = 0; ///< the sample of the moment m_from
    double m_end = ToneOutput::kNever;
};

} // namespace platform
