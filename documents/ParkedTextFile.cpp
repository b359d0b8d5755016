/*
 * Keeps a list of text lines in one file inside a private folder and reads them back. The first
 * write makes the folder and leaves its descriptor open; writing, reading and removing then name
 * the file relative to that descriptor, which is also the sign that a folder exists. Reading
 * therefore fails until a write has made the folder, and again after a removal. Removal closes the
 * descriptor, so a later write starts with a new folder.
 */
#include "documents/ParkedTextFile.h"

#include "codepage/Cp1252.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr const char* kFileName = "VNTLW.TMP";
constexpr std::string_view kLineEnd = "\r\n";

// Null stands for an unset environment variable, so it counts as not absolute.
bool Absolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// A folder of the user's alone: theirs, with no access for group or others.
bool OwnerOnly(const struct stat& info)
{
    // The mask 077 covers the group and other bits: mode 0700 passes, while 0750 leaves 050 and is
    // refused.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::string Message(const char* what, const std::string& path, const std::string& reason)
{
    return std::string(what) + " file \"" + codepage::PathForMessage(path) + "\".\r\n" + reason + ".";
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }
    /// Closes now, for the error that a delayed write reports only here.
    [[nodiscard]] int Close()
    {
        const int result = ::close(m_fd);
        // Cleared even when close fails, so that the destructor cannot close a number that has
        // since been given to another file.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Returns 0 or the errno. A write may take only part of the data, so the loop drops what was taken
// and goes on with the rest.
int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            // A signal came before anything was written, so the same data is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

ParkingPlaces ParkingPlacesFromEnvironment()
{
    ParkingPlaces places;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); Absolute(runtime))
        places.push_back({runtime, true});
    const char* temporary = std::getenv("TMPDIR");
    places.push_back({Absolute(temporary) ? temporary : "/tmp", false});
    return places;
}

ParkedTextFile::ParkedTextFile(ParkingPlaces places) : m_places(std::move(places)) {}

ParkedTextFile::~ParkedTextFile()
{
    // A successful removal has already closed the folder; the descriptor is still open below only
    // when the file could not be deleted.
    static_cast<void>(Remove());
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

std::string ParkedTextFile::Path() const
{
    return m_folder.empty() ? std::string(kFileName) : m_folder + "/" + kFileName;
}

int ParkedTextFile::OpenFolder()
{
    if (m_folderFd >= 0)
        return 0;
    // The answer when the list of places is empty; otherwise the last place that failed sets it.
    int error = ENOENT;
    for (const ParkingPlace& place : m_places) {
        struct stat info
        {
        };
        // lstat: a runtime folder that is a link could lead anywhere.
        if (place.ownerOnly && (::lstat(place.folder.c_str(), &info) != 0 || !OwnerOnly(info))) {
            error = EACCES;
            continue;
        }
        // mkdtemp replaces the six X's in this string itself, so the open below and the stored
        // path use the real name.
        std::string folder = place.folder + "/vntlw-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            error = errno;
            continue;
        }
        // Held open from here on: in a shared folder another user could rename it and plant a link.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &info) != 0 || !OwnerOnly(info)) {
            error = fd < 0 ? errno : EACCES;
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        m_folder = std::move(folder);
        m_folderFd = fd;
        return 0;
    }
    return error;
}

std::string ParkedTextFile::Write(const std::vector<std::string>& utf8Lines)
{
    if (const int error = OpenFolder(); error != 0) {
        std::string places;
        for (const ParkingPlace& place : m_places)
            places += (places.empty() ? "" : ", ") + place.folder;
        return Message("Cannot create", Path(),
                       "No folder of this user's own could be made in " + places + ": " +
                           std::strerror(error));
    }
    // The exclusive create below fails if the file exists, so the previous text must go first. On
    // a first write there is none, and ENOENT is expected.
    if (::unlinkat(m_folderFd, kFileName, 0) != 0 && errno != ENOENT)
        return Message("Cannot create", Path(), std::strerror(errno));
    Descriptor file(
        ::openat(m_folderFd, kFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return Message("Cannot create", Path(), std::strerror(errno));
    std::string data;
    for (const std::string& line : utf8Lines) {
        data += line;
        data += kLineEnd;
    }
    int error = WriteAll(file.Get(), data);
    // An earlier write error is kept, since it tells the cause better than the one from close.
    if (file.Close() != 0 && error == 0)
        error = errno;
    // A partly written file is deleted, so that a later read cannot take it for the whole text.
    if (error != 0) {
        ::unlinkat(m_folderFd, kFileName, 0);
        return Message("Could not write", Path(), std::strerror(error));
    }
    return {};
}

bool ParkedTextFile::Read(std::vector<std::string>& utf8Lines, std::string& error) const
{
    if (m_folderFd < 0) {
        error = Message("Could not access", Path(), std::strerror(ENOENT));
        return false;
    }
    // With O_NONBLOCK, opening a FIFO of this name returns at once instead of waiting for a
    // writer; the file type check then refuses it.
    Descriptor file(::openat(m_folderFd, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info
    {
    };
    int why = 0;
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0)
        why = errno;
    else if (!S_ISREG(info.st_mode))
        why = EISDIR;
    if (why != 0) {
        error = Message("Could not access", Path(), std::strerror(why));
        return false;
    }
    const int fd = file.Get();
    std::string data;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Message("Could not read", Path(), std::strerror(errno));
            return false;
        }
        if (got == 0)
            break;
        data.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Reached only once the whole file is read, so a failure leaves the caller's lines untouched.
    utf8Lines.clear();
    // Every line was written with its CR LF; a lone CR or LF inside a line stays in it.
    for (std::size_t start = 0; start < data.size();) {
        // For "a", CR LF, CR LF the ends found are 1 and 3, giving "a" and an empty line; start is
        // then 5, the size, and the loop stops.
        std::size_t end = data.find(kLineEnd, start);
        if (end == std::string::npos)
            end = data.size();
        utf8Lines.push_back(data.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return true;
}

int ParkedTextFile::Remove()
{
    if (m_folderFd < 0)
        return 0;
    // Returning here keeps the folder open, which is what lets a later call try again.
    if (::unlinkat(m_folderFd, kFileName, 0) != 0 && errno != ENOENT)
        return errno;
    ::close(m_folderFd);
    // The folder's name is kept, so that the path can still be shown in messages.
    m_folderFd = -1;
    // rmdir does not follow a link: a folder swapped for one stays where it is.
    ::rmdir(m_folder.c_str());
    return 0;
}

} // namespace documents
