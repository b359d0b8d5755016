#pragma once

#include "platform/audio/OpenToneOutput.h"
#include "platform/core/ToneOutput.h"

#include <functional>
#include <future>
#include <optional>
#include <string>

namespace startup {

/// The tone output while the sound device is opened on a worker thread, so that the windows are built
/// meanwhile: opening a sound server's stream takes a good part of a second. Every call first waits
/// for the opening to end (at once, after the first time), then goes to the output it chose.
///
/// Threads: the opener runs on its own thread; every member function is called on the user-interface
/// thread, which takes the opener's result over through the future.
class DeferredToneOutput final : public platform::ToneOutput
{
public:
    using Opener = std::function<platform::ToneOutputChoice()>;

    /// Starts open on a worker thread at once.
    explicit DeferredToneOutput(Opener open = platform::OpenToneOutput);
    /// Waits for an opening still under way.
    ~DeferredToneOutput() override = default;
    DeferredToneOutput(const DeferredToneOutput&) = delete;
    DeferredToneOutput& operator=(const DeferredToneOutput&) = delete;

    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override;
    void ToneOff(double atSeconds) override;
    void SetLatencyMode(platform::LatencyMode mode) override;
    void Silence() override;
    void Play(std::shared_ptr<const platform::Keying> keying, double fromSeconds, double atSeconds) override;
    void EndPiece(double endSeconds) override;
    [[nodiscard]] double HeardPieceSeconds(double nowSeconds) const override;
    [[nodiscard]] std::string TakeSoundMessage() override;
    /// Why there is no sound, for the user; empty when the output plays. Waits for the opening.
    [[nodiscard]] const std::string& SoundOffMessage();

private:
    platform::ToneOutputChoice& Choice();
    [[nodiscard]] const platform::ToneOutputChoice& Choice() const;

    mutable std::future<platform::ToneOutputChoice> m_opening;
    mutable std::optional<platform::ToneOutputChoice> m_choice;
};

} // namespace startup
