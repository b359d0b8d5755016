#pragma once

#include <functional>
#include <string>

namespace platform {

/// What work run under a progress dialog is given. Both operations may be called from the work's
/// thread while the window's thread reads them.
class WorkProgress
{
public:
    virtual ~WorkProgress() = default;
    /// How far the work is, 0 to 1 (negative when not known).
    virtual void Report(double fraction) = 0;
    /// True once the work is to stop: the user pressed Cancel, or the program is ending.
    [[nodiscard]] virtual bool StopAsked() const = 0;
};

/// A modal progress dialog with a Cancel button over work done off the window's thread.
class ProgressDialogs
{
public:
    virtual ~ProgressDialogs() = default;
    /// Runs work on a thread of its own under a dialog (which need not show at all when the work ends
    /// quickly), while the window's thread goes on handling events; returns once work has returned.
    /// work touches no widget. When the program is told to end meanwhile (its event loops are told to
    /// exit), work is asked to stop and Run returns as soon as it has. Texts are code page 1252.
    virtual void Run(const std::string& title, const std::string& label,
                     const std::function<void(WorkProgress&)>& work) = 0;
};

} // namespace platform
