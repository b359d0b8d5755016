#pragma once

#include "platform/core/Help.h"
#include "platform/core/MessageBoxes.h"

#include <QString>

class QMessageBox;

namespace platform {

/// Message boxes as QMessageBox with the kind's icon and caption. Help shows the box's topic and
/// leaves the box open.
class QtMessageBoxes final : public MessageBoxes
{
public:
    explicit QtMessageBoxes(Help& help) : m_help(help) {}

    MessageResult Show(MessageKind kind, MessageButtons buttons, int helpContext,
                       const std::string& text) override;

    /// The text as the box shows it: code page 1252 decoded, and each "\r\n", "\n\r", lone "\r" or lone
    /// "\n" one line break.
    [[nodiscard]] static QString DisplayText(const std::string& text);
    /// The window caption of a kind of box.
    [[nodiscard]] static QString Caption(MessageKind kind);

private:
    Help& m_help;
};

} // namespace platform
