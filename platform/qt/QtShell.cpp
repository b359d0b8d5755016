#include "platform/qt/QtShell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

QtShell::Command QtShell::TerminalCommand()
{
    QString shell = qEnvironmentVariable("SHELL");
    if (shell.isEmpty())
        shell = QStringLiteral("/bin/sh");
    // The user's own choice first, then the desktop's default terminal, then the common ones.
    QStringList candidates;
    if (const QString own = qEnvironmentVariable("TERMINAL"); !own.isEmpty())
        candidates << own;
    candidates << QStringLiteral("x-terminal-emulator") << QStringLiteral("gnome-terminal")
               << QStringLiteral("konsole") << QStringLiteral("xfce4-terminal")
               << QStringLiteral("mate-terminal") << QStringLiteral("lxterminal")
               << QStringLiteral("qterminal") << QStringLiteral("xterm");
    for (const QString& candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate);
        if (program.isEmpty())
            continue;
        // gnome-terminal takes the command after "--"; the others after "-e".
        const bool dashDash = QFileInfo(candidate).fileName() == QStringLiteral("gnome-terminal");
        return {program, {dashDash ? QStringLiteral("--") : QStringLiteral("-e"), shell}};
    }
    return {};
}

void QtShell::StartCommandShell()
{
    const Command command = TerminalCommand();
    if (command.program.isEmpty())
        return;
    // Detached: the program does not wait for the shell, and a shell that fails to start says nothing.
    QProcess::startDetached(command.program, command.arguments, QDir::currentPath());
}

} // namespace platform
