#pragma once

namespace platform {

/// A monotonic clock in seconds. The origin is arbitrary; only differences count.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary fixed origin; never goes backwards.
    [[nodiscard]] virtual double NowSeconds() const = 0;
};

/// The machine's steady clock.
class SteadyClock final : public Clock
{
public:
    [[nodiscard]] double NowSeconds() const override;
};

} // namespace platform
