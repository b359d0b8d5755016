#pragma once

#include <optional>
#include <string>

namespace platform {

/// What a file dialog starts with. Texts are UTF-8, the file system's encoding, since they hold paths.
struct FileDialogSettings
{
    std::string title;
    /// Entries in the form "Name|pattern|Name|pattern|", e.g. "Text files (*.TXT)|*.TXT|All files
    /// (*.*)|*.*|"; extensions match in any letter case.
    std::string filter;
    int filterIndex = 1;          ///< the entry selected at the start, counted from 1
    std::string fileName;         ///< the name field at the start (may hold a path)
    std::string defaultExtension; ///< added to a typed name without one; empty: nothing is added
    /// The folder the user moves to and chooses from is not where the next dialog opens: a save on the
    /// side (the Keyboard Copy text) leaves the documents' folder as it was.
    bool keepFolder = false;
};

/// The Open and Save dialogs. Neither changes the current directory.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    /// Only an existing file in an existing directory can be chosen. Returns its path, or nothing when the
    /// user cancelled.
    virtual std::optional<std::string> RunOpenDialog(const FileDialogSettings& settings) = 0;
    /// The directory must exist; the user is asked before an existing file is overwritten. Returns the
    /// path, or nothing when the user cancelled.
    virtual std::optional<std::string> RunSaveDialog(const FileDialogSettings& settings) = 0;
};

} // namespace platform
