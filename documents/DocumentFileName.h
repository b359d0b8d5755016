#pragma once

#include <string>
#include <string_view>

namespace documents {

/// The name part of a new document's path.
inline constexpr std::string_view kUntitled = "UNTITLED";

/// Everything after the last "/" (the whole path when it holds none).
[[nodiscard]] inline std::string NamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// Everything up to and including the last "/" (empty when there is none).
[[nodiscard]] inline std::string DirectoryPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace documents
