#include "platform/qt/QtFileDialogs.h"

#include "platform/qt/ScreenFit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

// "*.TXT" becomes "*.[tT][xX][tT]": the file system is case-sensitive, the filter is not meant to be.
QString AnyCasePattern(const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

} // namespace

QString QtFileDialogs::FilterExtension(const std::string& filter, int index)
{
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    const qsizetype at = 2 * (static_cast<qsizetype>(index) - 1) + 1;
    if (index < 1 || at >= parts.size())
        return {};
    const QString first = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = first.mid(2);
    // Lower case, as file names usually are here; the filter matches either.
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return {};
    return extension.toLower();
}

QtFileDialogs::QtFileDialogs(QWidget* parent) : m_parent(parent) {}

QStringList QtFileDialogs::NameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << AnyCasePattern(pattern.trimmed());
        // The dialog shows what comes before the last parenthesis and matches the patterns inside it.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

std::unique_ptr<QFileDialog> QtFileDialogs::MakeDialog(const FileDialogSettings& settings, bool save)
{
    auto dialog = std::make_unique<QFileDialog>(m_parent, QString::fromUtf8(settings.title));
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    FitOnShow(*dialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDirectory(m_folder.isEmpty() ? QDir::currentPath() : m_folder);
    const QStringList filters = NameFilters(settings.filter);
    dialog->setNameFilters(filters);
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog->selectNameFilter(filters[settings.filterIndex - 1]);
    if (!settings.defaultExtension.empty()) {
        dialog->setDefaultSuffix(QString::fromUtf8(settings.defaultExtension));
    } else if (save) {
        // A name typed without an extension gets the selected filter's, so that the saved file shows
        // under that filter (and the overwrite question is about the file really written).
        dialog->setDefaultSuffix(FilterExtension(settings.filter, settings.filterIndex));
        // A click on the file types reports the text shown, which is the entry's name alone (the
        // patterns are hidden); a filter chosen in code reports the whole filter. Either finds the entry.
        QStringList names;
        const QStringList parts = QString::fromUtf8(settings.filter).split(QLatin1Char('|'));
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            names << parts[i];
        QObject::connect(
            dialog.get(), &QFileDialog::filterSelected,
            [raw = settings.filter, filters, names, target = dialog.get()](const QString& selected) {
                auto index = static_cast<int>(filters.indexOf(selected));
                if (index < 0)
                    index = static_cast<int>(names.indexOf(selected));
                target->setDefaultSuffix(FilterExtension(raw, index + 1));
            });
    }
    if (!settings.fileName.empty())
        dialog->selectFile(QFile::decodeName(settings.fileName.c_str()));
    if (!settings.keepFolder) {
        QObject::connect(dialog.get(), &QFileDialog::directoryEntered,
                         [this](const QString& directory) { m_folder = directory; });
    }
    return dialog;
}

std::optional<std::string> QtFileDialogs::RunOpenDialog(const FileDialogSettings& settings)
{
    return Run(settings, false);
}

std::optional<std::string> QtFileDialogs::RunSaveDialog(const FileDialogSettings& settings)
{
    return Run(settings, true);
}

std::optional<std::string> QtFileDialogs::Run(const FileDialogSettings& settings, bool save)
{
    const std::unique_ptr<QFileDialog> dialog = MakeDialog(settings, save);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog->selectedFiles().constFirst();
    if (!settings.keepFolder)
        m_folder = QFileInfo(chosen).absolutePath();
    return QFile::encodeName(chosen).toStdString();
}

} // namespace platform
