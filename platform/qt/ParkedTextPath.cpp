/*
 * Builds a path from a per-user folder and the process id, without creating the file.
 */
#include "platform/qt/ParkedTextPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

std::string ParkedTextPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Process id 4321 gives VNTLW-4321.TMP.
    const QString name = QStringLiteral("VNTLW-%1.TMP").arg(QCoreApplication::applicationPid());
    return QFile::encodeName(QDir(folder).filePath(name)).toStdString();
}

} // namespace platform
