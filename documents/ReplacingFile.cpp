#include "documents/ReplacingFile.h"

#include "documents/DocumentFileName.h"
#include "documents/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {

namespace {

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a save really replaces: the target of a symbolic link, so that the link stays a link.
std::string ResolvedTarget(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path; // a dangling link: replacing the link itself is all that can be done
    std::string target = resolved;
    std::free(resolved);
    return target;
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

int ReplacingFile::Open(const std::string& path)
{
    Abandon();
    IgnoreFileSizeSignal();
    m_canRewriteInPlace = false;
    m_target = ResolvedTarget(path);
    struct stat old
    {
    };
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    m_targetExisted = exists;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    // Replacing the file by renaming would slip past a file that is not writable; refuse as writing would.
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
        return errno;
    const bool regular = exists && S_ISREG(old.st_mode);
    // Replacing a file with other hard links would part it from them.
    if (regular && old.st_nlink > 1) {
        m_canRewriteInPlace = true;
        return EMLINK;
    }

    // A short name, so that a target whose own name is near the limit can still be written.
    m_temporary = DirectoryPart(m_target) + ".vntlw-XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_canRewriteInPlace = regular;
        return errno;
    }
    m_open = true;
    if (::fchmod(m_fd, exists ? (old.st_mode & 07777) : NewFileMode()) != 0) {
        const int error = errno;
        Abandon();
        return error;
    }
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged user can give the file back its owner; for anyone else it becomes theirs.
        const int ownerKept = ::fchown(m_fd, old.st_uid, old.st_gid);
        static_cast<void>(ownerKept);
    }
    return 0;
}

int ReplacingFile::Commit()
{
    if (!m_open)
        return EBADF;
    int error = 0;
    if (::fsync(m_fd) != 0)
        error = errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno; // a delayed write error shows up here
    m_fd = -1;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        Abandon();
        return error;
    }
    m_open = false;
    return 0;
}

void ReplacingFile::Abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_open)
        ::unlink(m_temporary.c_str());
    m_open = false;
}

} // namespace documents
