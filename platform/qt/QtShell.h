#pragma once

#include "platform/core/Shell.h"

#include <QString>
#include <QStringList>

namespace platform {

/// The user's terminal emulator running the user's shell, in the current directory.
class QtShell final : public Shell
{
public:
    void StartCommandShell() override;

    /// The program and arguments that start the shell in a terminal; an empty program when no terminal
    /// emulator is installed.
    struct Command
    {
        QString program;
        QStringList arguments;
    };
    [[nodiscard]] static Command TerminalCommand();
};

} // namespace platform
