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

namespace detail {
/// Where the extension's "." stands in a name part; npos when the name has none, or only a leading one
/// (".profile" is a name, not an extension).
[[nodiscard]] inline std::size_t ExtensionDot(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == 0 ? std::string_view::npos : dot;
}
} // namespace detail

/// What follows the last "." of the name part ("txt" for "/home/me/notes.txt"); empty when there is none.
[[nodiscard]] inline std::string ExtensionPart(std::string_view path)
{
    const std::string name = NamePart(path);
    const std::size_t dot = detail::ExtensionDot(name);
    return dot == std::string_view::npos ? std::string() : name.substr(dot + 1);
}

/// The name part without its extension and its "." ("notes" for "/home/me/notes.txt").
[[nodiscard]] inline std::string NameWithoutExtension(std::string_view path)
{
    std::string name = NamePart(path);
    if (const std::size_t dot = detail::ExtensionDot(name); dot != std::string_view::npos)
        name.resize(dot);
    return name;
}

/// Everything up to and including the last "/" (empty when there is none).
[[nodiscard]] inline std::string DirectoryPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace documents
