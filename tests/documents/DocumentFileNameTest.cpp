#include "documents/DocumentFileName.h"

#include <gtest/gtest.h>

namespace {

// The parts of a path, as the window's titles, the export's suggested name and title tag, vntlw-render's
// title tag and the audio format's choice all take them.
TEST(DocumentFileName, SplitsAPathAtItsLastSlashAndTheNameAtItsLastDot)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* directory;
        const char* extension;
        const char* withoutExtension;
    };
    const Case kCases[] = {
        {"/home/me/notes.txt", "notes.txt", "/home/me/", "txt", "notes"},
        {"notes", "notes", "", "", "notes"},
        {"UNTITLED", "UNTITLED", "", "", "UNTITLED"},
        {"/home/me.d/notes", "notes", "/home/me.d/", "", "notes"}, // a dot in a folder's name is no extension
        {"lesson.tar.gz", "lesson.tar.gz", "", "gz", "lesson.tar"},
        {"/home/me/.profile", ".profile", "/home/me/", "", ".profile"},
        {"a.", "a.", "", "", "a"},
        {"/home/me/", "", "/home/me/", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(documents::NamePart(c.path), c.name);
        EXPECT_EQ(documents::DirectoryPart(c.path), c.directory);
        EXPECT_EQ(documents::ExtensionPart(c.path), c.extension);
        EXPECT_EQ(documents::NameWithoutExtension(c.path), c.withoutExtension);
    }
}

} // namespace
