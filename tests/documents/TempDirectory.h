#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

namespace documents_test {

/// A fresh directory for one test, removed afterwards.
class TempDirectory
{
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vntl-docs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory";
        m_path = pattern;
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

    /// Writes bytes to name in this directory and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path m_path;
};

/// The user that BecomeUnprivileged takes on when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

/// Makes file permissions apply to this process: as root it becomes kUnprivilegedId (call it only in a
/// child process, such as the statement of EXPECT_EXIT); anyone else is unprivileged already.
inline bool BecomeUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    return ::setgid(kUnprivilegedId) == 0 && ::setuid(kUnprivilegedId) == 0;
}

/// Gives path to the user BecomeUnprivileged becomes, when the tests run as root.
inline void HandToUnprivileged(const std::string& path)
{
    if (::geteuid() == 0)
        static_cast<void>(::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId));
}

/// The whole content of a file.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// count lines "1".."count", each followed by CR LF.
inline std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + "\r\n";
    return text;
}

} // namespace documents_test
