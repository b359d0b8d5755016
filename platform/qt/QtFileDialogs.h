#pragma once

#include "platform/core/FileDialogs.h"

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

namespace platform {

/// The Open and Save dialogs as Qt file dialogs. Qt's own dialog is used rather than the desktop's, so
/// that the filters match extensions in any letter case on every desktop. A dialog opens in the folder
/// the last one was left in (at first the current directory), and never changes the current directory:
/// relative names given on the command line keep meaning what they meant.
class QtFileDialogs final : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* parent);

    std::optional<std::string> RunOpenDialog(const FileDialogSettings& settings) override;
    std::optional<std::string> RunSaveDialog(const FileDialogSettings& settings) override;

    /// Qt name filters for a filter in the "Name|pattern|" form. Each shows as its name; its patterns match
    /// in any letter case ("*.TXT" finds "notes.txt" too), and "*.*" matches every file, with or without a
    /// dot in its name.
    [[nodiscard]] static QStringList NameFilters(const std::string& filter);

    /// The extension of a filter's entry (counted from 1) as a Save dialog adds it to a name typed without
    /// one: "txt" for "*.TXT"; empty for "*.*" and for entries without a single extension.
    [[nodiscard]] static QString FilterExtension(const std::string& filter, int index);

    /// A dialog set up from settings, not yet run, in the folder the last dialog was left in. While it
    /// lives, the folder the user moves to is remembered for the next one.
    [[nodiscard]] std::unique_ptr<QFileDialog> MakeDialog(const FileDialogSettings& settings, bool save);

private:
    std::optional<std::string> Run(const FileDialogSettings& settings, bool save);

    QWidget* m_parent;
    QString m_folder; ///< where the next dialog opens; empty: the current directory
};

} // namespace platform
