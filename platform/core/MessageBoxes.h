#pragma once

#include <string>

namespace platform {

enum class MessageKind
{
    Error,
    Warning,
    Information,
    Confirmation
};
enum class MessageButtons
{
    Ok,
    OkHelp,
    YesNoCancel
};
enum class MessageResult
{
    Ok,
    Yes,
    No,
    Cancel
};

/// A modal message box. Texts are code page 1252 bytes; "\r\n" and "\n\r" break lines.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    /// Shows the box and returns the button pressed; Help opens topic helpContext (0: no topic)
    /// without closing the box.
    virtual MessageResult Show(MessageKind kind, MessageButtons buttons, int helpContext,
                               const std::string& text) = 0;
};

} // namespace platform
