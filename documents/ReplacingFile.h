#pragma once

#include <string>

namespace documents {

/// A new file written beside the one it is to replace, which it replaces only on Commit, so that a write
/// that fails or is given up leaves the old file as it was and no partial file behind. The new file keeps
/// the old one's permissions (and owner, where allowed); a symbolic link is followed and the file it
/// names is replaced.
class ReplacingFile
{
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    /// Gives the new file up unless it was committed.
    ~ReplacingFile();

    /// Creates the new file for path; 0, or the errno that says why not (a directory, a file that may
    /// not be written, a folder that may not be written in).
    [[nodiscard]] int Open(const std::string& path);
    /// The new file's descriptor, open for writing, while open.
    [[nodiscard]] int Descriptor() const { return m_fd; }
    /// Flushes the new file to the disk, closes it and puts it in the old one's place; 0 or the errno.
    /// On failure the new file is removed.
    [[nodiscard]] int Commit();
    /// Removes the new file; the old one stays as it was.
    void Abandon();

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_open = false;
};

} // namespace documents
