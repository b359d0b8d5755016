#include "platform/qt/QtFileDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Shows a QString as text in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace platform {
namespace {

constexpr char kDocumentFilter[] = "Text files (*.TXT)|*.TXT|DEF files (*.DEF)|*.DEF|All files (*.*)|*.*|";

TEST(QtFileDialogs, FiltersMatchExtensionsInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.TXT", "b.txt", "c.Txt", "d.def", "e.txt.bak", "README"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);

    const QStringList filters = QtFileDialogs::NameFilters(kDocumentFilter);
    ASSERT_EQ(filters.size(), 3);
    struct Case
    {
        int index;
        QStringList files;
    };
    const Case kCases[] = {
        {0, {"a.TXT", "b.txt", "c.Txt"}},
        {1, {"d.def"}},
        {2, {"README", "a.TXT", "b.txt", "c.Txt", "d.def", "e.txt.bak"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(filters[c.index].toStdString());
        // The patterns inside the last parenthesis are what the dialog matches with.
        const QString patterns = filters[c.index].section(QLatin1Char('('), -1).chopped(1);
        const QStringList found =
            QDir(dir.path()).entryList(patterns.split(QLatin1Char(' ')), QDir::Files, QDir::Name);
        EXPECT_EQ(found, c.files);
    }
}

TEST(QtFileDialogs, DialogStartsAsTheSettingsSay)
{
    QtFileDialogs dialogs(nullptr);
    FileDialogSettings settings;
    settings.title = "Save notes.txt As";
    settings.filter = kDocumentFilter;
    settings.filterIndex = 2;
    settings.fileName = "vntlw.def";
    const std::unique_ptr<QFileDialog> save = dialogs.MakeDialog(settings, true);
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Save notes.txt As"));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
    // The entries show the names as the user knows them, without the patterns that do the matching.
    EXPECT_EQ(save->selectedNameFilter(), QStringLiteral("DEF files (*.DEF)"));
    const auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(2), QStringLiteral("All files (*.*)"));

    settings.title = "Open File";
    settings.filterIndex = 1;
    settings.fileName.clear();
    const std::unique_ptr<QFileDialog> open = dialogs.MakeDialog(settings, false);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->selectedNameFilter(), QStringLiteral("Text files (*.TXT)"));
}

TEST(QtFileDialogs, TheFolderTheUserEntersIsWhereTheNextDialogOpensButNeverTheCurrentDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    QtFileDialogs dialogs(nullptr);
    const std::unique_ptr<QFileDialog> first =
        dialogs.MakeDialog({"Open File", kDocumentFilter, 1, "", ""}, false);
    EXPECT_EQ(first->directory().absolutePath(), QDir(before).absolutePath());
    emit first->directoryEntered(dir.path()); // as the dialog reports a move
    EXPECT_EQ(QDir::currentPath(), before);
    const std::unique_ptr<QFileDialog> next =
        dialogs.MakeDialog({"Open File", kDocumentFilter, 1, "", ""}, false);
    EXPECT_EQ(next->directory().canonicalPath(), QDir(dir.path()).canonicalPath());
}

// The Keyboard Copy window's Save As: its folder is not where the documents' next dialog opens, and a
// name typed without an extension gets ".txt".
TEST(QtFileDialogs, ADialogThatKeepsTheFolderAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtFileDialogs dialogs(nullptr);
    FileDialogSettings settings;
    settings.title = "Save  As";
    settings.filter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
    settings.defaultExtension = "txt";
    settings.keepFolder = true;
    const std::unique_ptr<QFileDialog> dialog = dialogs.MakeDialog(settings, true);
    emit dialog->directoryEntered(dir.path());
    dialog->setDirectory(dir.path());
    dialog->selectFile(QStringLiteral("copy"));
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), QStringLiteral("copy.txt"));

    const std::unique_ptr<QFileDialog> next =
        dialogs.MakeDialog({"Open File", kDocumentFilter, 1, "", ""}, false);
    EXPECT_EQ(next->directory().absolutePath(), QDir::current().absolutePath());
    EXPECT_NE(next->directory().absolutePath(), QDir(dir.path()).absolutePath());
}

// Save As of "notes" in "Text files" writes notes.txt, so that the new file shows under the dialog's own
// filter; "All files" adds nothing, and a name with an extension keeps it.
TEST(QtFileDialogs, SaveAddsTheSelectedFiltersExtensionToANameWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtFileDialogs dialogs(nullptr);
    FileDialogSettings settings{"Save UNTITLED As", kDocumentFilter, 1, "", ""};
    const std::unique_ptr<QFileDialog> save = dialogs.MakeDialog(settings, true);
    save->setDirectory(dir.path());
    struct Case
    {
        int filter; // counted from 0
        const char* typed;
        const char* chosen;
    };
    constexpr Case kCases[] = {{0, "notes", "notes.txt"},
                               {1, "mine", "mine.def"},
                               {2, "notes", "notes"},
                               {0, "notes.v2", "notes.v2"},
                               {0, "README.TXT", "README.TXT"}};
    auto* fileTypes = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(fileTypes, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // As a click on the file types reports it: the dialog's signal then carries the text shown,
        // without the patterns that the dialog hides.
        fileTypes->setCurrentIndex(c.filter);
        emit fileTypes->activated(c.filter);
        emit fileTypes->textActivated(fileTypes->itemText(c.filter));
        save->selectFile(QString::fromLatin1(c.typed));
        ASSERT_FALSE(save->selectedFiles().isEmpty());
        EXPECT_EQ(QFileInfo(save->selectedFiles().constFirst()).fileName(), QString::fromLatin1(c.chosen));
    }
    EXPECT_EQ(QtFileDialogs::FilterExtension(kDocumentFilter, 1), QStringLiteral("txt"));
    EXPECT_EQ(QtFileDialogs::FilterExtension(kDocumentFilter, 3), QString());
    EXPECT_TRUE(dialogs.MakeDialog(settings, false)->defaultSuffix().isEmpty()) << "Open adds nothing";
}

} // namespace
} // namespace platform
