#pragma once

#include <string>
#include <vector>

namespace documents {

/// A folder in which the parked text's own folder may be made.
struct ParkingPlace
{
    std::string folder;
    /// The place must itself be a folder of the user's alone (owned by them, no access for others, not
    /// a symbolic link), as a runtime folder is; false for a shared temporary folder such as /tmp, where
    /// only the folder made in it is trusted.
    bool ownerOnly = false;
};
using ParkingPlaces = std::vector<ParkingPlace>;

/// The places of this session: $XDG_RUNTIME_DIR when it is an absolute path, then $TMPDIR when it is
/// one, else /tmp.
[[nodiscard]] ParkingPlaces ParkingPlacesFromEnvironment();

/// The file in which one running program parks the code window's text during keyboard translation. No
/// other local user can reach it or choose its name: it lives in a folder of its own, made with mkdtemp
/// (so owner-only, under a name nobody could have placed) in the first usable place, and that folder is
/// held open, so that the file is created (exclusively, never through a link), read back and deleted
/// relative to the folder that was made and checked, never through a path another user could swap. The
/// folder is made at the first Write and goes with the file. Lines are UTF-8, each ended by CR LF.
class ParkedTextFile
{
public:
    explicit ParkedTextFile(ParkingPlaces places);
    /// Deletes the file and its folder, silently: this runs however the program ends.
    ~ParkedTextFile();
    ParkedTextFile(const ParkedTextFile&) = delete;
    ParkedTextFile& operator=(const ParkedTextFile&) = delete;

    /// Replaces the parked text by lines. Empty, or a message for the user that names the file and the
    /// reason.
    [[nodiscard]] std::string Write(const std::vector<std::string>& utf8Lines);
    /// The lines last written. False, with error set to a message for the user, when they cannot be read.
    [[nodiscard]] bool Read(std::vector<std::string>& utf8Lines, std::string& error) const;
    /// Deletes the file and its folder; nothing to delete is no error. 0, or the errno that says why the
    /// file could not be deleted (it then stays, and a later call tries again).
    [[nodiscard]] int Remove();
    /// The file's path (the last one, once it has been removed), for messages and tests; until the first
    /// Write, the name it will have.
    [[nodiscard]] std::string Path() const;

private:
    /// Makes and opens the private folder unless it is open; 0 or the errno of the last place tried.
    int OpenFolder();

    ParkingPlaces m_places;
    std::string m_folder;
    int m_folderFd = -1;
};

} // namespace documents
