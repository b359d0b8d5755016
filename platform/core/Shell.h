#pragma once

namespace platform {

/// Starts an interactive command shell for the user.
class Shell
{
public:
    virtual ~Shell() = default;
    /// Starts the shell in its own window and returns at once; a shell that cannot start is ignored.
    virtual void StartCommandShell() = 0;
};

/// A shell for tests: counts the starts.
class RecordingShell final : public Shell
{
public:
    void StartCommandShell() override { ++m_starts; }
    [[nodiscard]] int Starts() const { return m_starts; }

private:
    int m_starts = 0;
};

} // namespace platform
