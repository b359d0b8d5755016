// The parked text of keyboard translation, where other local users can plant names: a link in the shared
// temporary folder, a runtime folder that is not the user's alone, a private folder swapped for a link.

#include "documents/ParkedTextFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using documents::ParkedTextFile;
using documents_test::ReadBytes;
using documents_test::TempDirectory;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Owner given to the runtime folder in the other-owner case. That case runs only as root, so this
// id has to differ from 0.
constexpr uid_t kOtherUser = 4242;

// The two candidate folders of a test, with their modes set by chmod so that the process's umask
// has no say: the runtime folder is open to its owner alone, the shared one is writable by anyone
// and has the sticky bit.
struct Places
{
    TempDirectory runtime;
    TempDirectory shared; // stands for /tmp: anyone may write it

    Places()
    {
        ::chmod(runtime.Path().c_str(), 0700);
        ::chmod(shared.Path().c_str(), 01777);
    }
    // The order matters: the runtime folder comes first and is preferred when it qualifies, the
    // shared folder is the fallback. The flag is true for the folder that must belong to the user
    // alone.
    [[nodiscard]] documents::ParkingPlaces Both() const
    {
        return {{runtime.Path().string(), true}, {shared.Path().string(), false}};
    }
};

// Uses lstat, so a link to a suitable folder fails the S_ISDIR test instead of being judged by its
// target. The mask 077 covers each permission bit of group and others: 0700 passes, while 0750
// leaves 050 and fails.
bool OwnerOnlyFolder(const fs::path& folder)
{
    // The keyword struct is needed because stat also names a function; the empty braces zero the
    // record.
    struct stat info
    {
    };
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

TEST(ParkedTextFile, ALinkPlantedInTheSharedFolderIsNeverFollowed)
{
    Places places;
    const std::string precious = places.runtime.Write("precious.txt", "my work\n");
    // Every name another user could guess: the old fixed one, and one per process id.
    for (const std::string& name : Lines{"VNTLW.TMP", "VNTLW-" + std::to_string(::getpid()) + ".TMP"})
        fs::create_symlink(precious, places.shared.File(name));

    // Only the shared folder is offered, so the file has to end up beside the planted links.
    ParkedTextFile parked({{places.shared.Path().string(), false}});
    ASSERT_EQ(parked.Write({"practice page"}), "");

    EXPECT_EQ(ReadBytes(precious), "my work\n");
    const fs::path file = parked.Path();
    // Two levels up, because the file lies in a private folder made inside the shared one, out of
    // reach of names planted directly in it.
    EXPECT_EQ(file.parent_path().parent_path(), places.shared.Path());
    EXPECT_TRUE(OwnerOnlyFolder(file.parent_path()));
    // symlink_status looks at the name itself; a plain status would report a link to a regular
    // file as regular.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(ReadBytes(file), "practice page\r\n");
    ASSERT_EQ(parked.Remove(), 0);
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_EQ(ReadBytes(precious), "my work\n");
}

// A runtime folder is used only when it is the user's alone; otherwise the shared folder's private folder.
TEST(ParkedTextFile, ARuntimeFolderThatIsNotTheUsersAloneIsPassedOver)
{
    enum class Fault
    {
        None,
        OtherOwner,
        OpenToOthers,
        Link,
        Missing
    };
    struct Case
    {
        const char* name;
        Fault fault;
    };
    const Case kCases[] = {{"usable", Fault::None},
                           {"owned by another user", Fault::OtherOwner},
                           {"open to group and others", Fault::OpenToOthers},
                           {"a link to a private folder", Fault::Link},
                           {"missing", Fault::Missing}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the faults below change the folders' owner, mode or
        // surroundings.
        Places places;
        documents::ParkingPlaces where = places.Both();
        switch (c.fault) {
        case Fault::None:
            break;
        // The continue leaves the switch and moves the loop to the next case, so without root this
        // fault is not tried.
        case Fault::OtherOwner:
            if (::geteuid() != 0)
                continue; // only root can give a folder away
            ASSERT_EQ(::chown(places.runtime.Path().c_str(), kOtherUser, kOtherUser), 0);
            break;
        case Fault::OpenToOthers:
            ::chmod(places.runtime.Path().c_str(), 0755);
            break;
        case Fault::Link:
            // The link's target is itself a folder that would qualify, so being a link is the only
            // ground for passing it over.
            fs::create_directory_symlink(places.runtime.Path(), places.shared.File("runtime-link"));
            where[0].folder = places.shared.File("runtime-link");
            break;
        case Fault::Missing:
            where[0].folder = places.runtime.File("gone");
            break;
        }
        ParkedTextFile parked(where);
        ASSERT_EQ(parked.Write({"text"}), "");
        const fs::path expected = c.fault == Fault::None ? places.runtime.Path() : places.shared.Path();
        EXPECT_EQ(fs::path(parked.Path()).parent_path().parent_path(), expected);
        EXPECT_TRUE(OwnerOnlyFolder(fs::path(parked.Path()).parent_path()));
    }
}

// In a shared folder another user may rename the private folder and put a link in its place; the file is
// still written, read and deleted in the folder that was made.
TEST(ParkedTextFile, APrivateFolderSwappedForALinkLeadsNowhere)
{
    Places places;
    TempDirectory elsewhere;
    ParkedTextFile parked({{places.shared.Path().string(), false}});
    ASSERT_EQ(parked.Write({"first"}), "");
    const fs::path folder = fs::path(parked.Path()).parent_path();
    const fs::path moved = places.shared.File("moved");
    // The rename frees the old name for the link, while the folder that was made lives on as
    // "moved". Code that went by the path again would now end up in elsewhere.
    fs::rename(folder, moved);
    fs::create_directory_symlink(elsewhere.Path(), folder);

    ASSERT_EQ(parked.Write({"second"}), "");
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_EQ(ReadBytes((moved / "VNTLW.TMP").string()), "second\r\n");
    Lines back;
    std::string error;
    ASSERT_TRUE(parked.Read(back, error)) << error;
    EXPECT_EQ(back, Lines{"second"});
    ASSERT_EQ(parked.Remove(), 0);
    EXPECT_FALSE(fs::exists(moved / "VNTLW.TMP"));
    EXPECT_TRUE(fs::is_symlink(folder)) << "the link is not followed to remove what it names";
    EXPECT_TRUE(fs::exists(elsewhere.Path()));
}

// Covers texts that plain splitting at line breaks would spoil: no lines against one empty line,
// CR and LF inside a line, a CR right before the line's own ending, non-ASCII bytes and a line of
// 70000 characters. One object takes them all, so each Write must also replace the text before it.
TEST(ParkedTextFile, TheLinesComeBackAsTheyWere)
{
    const std::vector<Lines> kTexts = {{},
                                       {""},
                                       {"one", "", "three"},
                                       {"a lone \r inside", "and \n one", "trailing CR\r"},
                                       {"caf\xC3\xA9 \xD0\x96", std::string(70000, 'x')}};
    Places places;
    ParkedTextFile parked(places.Both());
    for (const Lines& text : kTexts) {
        SCOPED_TRACE(text.size());
        ASSERT_EQ(parked.Write(text), "");
        // A leftover entry shows whether Read replaces the caller's lines or merely appends to
        // them; for the text without lines the result must be empty.
        Lines back = {"stale"};
        std::string error;
        ASSERT_TRUE(parked.Read(back, error)) << error;
        EXPECT_EQ(back, text);
    }
}

TEST(ParkedTextFile, FailuresNameTheFileAndTheReason)
{
    Places places;
    Lines back;
    std::string error;
    {
        // Its only place does not exist, so no private folder is ever made and the messages carry
        // the bare file name. The later messages, after a successful Write, carry the full path.
        ParkedTextFile nowhere({{places.runtime.File("gone"), false}});
        EXPECT_FALSE(nowhere.Read(back, error));
        EXPECT_EQ(error, "Could not access file \"VNTLW.TMP\".\r\nNo such file or directory.");
        EXPECT_EQ(nowhere.Remove(), 0) << "nothing to delete";
        EXPECT_EQ(nowhere.Write({"x"}), "Cannot create file \"VNTLW.TMP\".\r\nNo folder of this user's own "
                                        "could be made in " +
                                            places.runtime.File("gone") + ": No such file or directory.");
    }

    ParkedTextFile parked(places.Both());
    ASSERT_EQ(parked.Write({"x"}), "");
    const std::string path = parked.Path();
    fs::remove(path);
    // Puts a non-empty directory where the file was, so that reading and deleting both fail for
    // the same reason, whatever rights the tests run with.
    fs::create_directories(path + "/inside");
    EXPECT_FALSE(parked.Read(back, error));
    EXPECT_EQ(error, "Could not access file \"" + path + "\".\r\nIs a directory.");
    EXPECT_EQ(parked.Remove(), EISDIR);
    EXPECT_TRUE(fs::exists(path)) << "what could not be deleted stays, to be tried again";
    fs::remove_all(path);
    // The file is already gone, which counts as success, and this second call still removes the
    // private folder that the failed one left behind.
    EXPECT_EQ(parked.Remove(), 0);
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
}

} // namespace
