#pragma once

namespace platform {

/// The system beep.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

/// A beeper for tests: counts the beeps.
class CountingBeeper final : public Beeper
{
public:
    void Beep() override { ++m_beeps; }
    [[nodiscard]] int Beeps() const { return m_beeps; }

private:
    int m_beeps = 0;
};

} // namespace platform
