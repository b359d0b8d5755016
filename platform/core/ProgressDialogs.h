#pragma once

#include <string>

namespace platform {

/// A modal progress dialog with a Cancel button, for work done on the window's thread in steps.
class ProgressDialogs
{
public:
    virtual ~ProgressDialogs() = default;
    /// Starts a dialog; it need not show at all when the work ends quickly. Texts are code page 1252.
    virtual void Open(const std::string& title, const std::string& label) = 0;
    /// How far the work is (0 to 1, negative when not known); lets the window handle its events. False
    /// once the user has asked to cancel.
    [[nodiscard]] virtual bool Update(double fraction) = 0;
    /// Ends the dialog.
    virtual void Close() = 0;
};

} // namespace platform
