#pragma once

#include <string>

namespace documents {

/// A new file written beside the one it is to replace, which it replaces only on Commit, so that a write
/// that fails or is given up leaves the old file as it was and no partial file behind. The new file keeps
/// the old one's permissions (and owner, where allowed); a symbolic link is followed and the file it
/// names is replaced. A write beyond a file-size limit fails with EFBIG rather than ending the program.
class ReplacingFile
{
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    /// Gives the new file up unless it was committed.
    ~ReplacingFile();

    /// Creates the new file for path; 0, or the errno that says why not: EISDIR for a folder, the reason
    /// the old file may not be written, EMLINK when the old file has other hard links (replacing it would
    /// part it from them), or why no new file can be made beside it.
    [[nodiscard]] int Open(const std::string& path);
    /// After a failed Open: the old file is a regular file that could still be rewritten in place (it has
    /// other hard links, or no new file can be made in its folder).
    [[nodiscard]] bool CanRewriteInPlace() const { return m_canRewriteInPlace; }
    /// The file that is replaced: path, or the file its symbolic link names.
    [[nodiscard]] const std::string& Target() const { return m_target; }
    /// Whether there was a file to replace when Open was called.
    [[nodiscard]] bool TargetExisted() const { return m_targetExisted; }
    /// The new file's path (beside the target, under a hidden temporary name), while open.
    [[nodiscard]] const std::string& TemporaryPath() const { return m_temporary; }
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
    bool m_canRewriteInPlace = false;
    bool m_targetExisted = false;
};

} // namespace documents
