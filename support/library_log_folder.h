// The folder under which the library keeps its _CurrentSoftLog tree. A copy of the library shipped
// in an application's own folder logs beside itself; an installed one (or one whose folder is not
// writable) logs in the user's state folder, so that no process writes into a system library folder.
// On Windows: SCALINK_LOG_DIR, else beside the DLL when writable, else %LOCALAPPDATA%\Scalink.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace scalink {

// What the choice depends on, read from the process (CurrentLogFolderEnvironment) or given by tests.
struct TLogFolderEnvironment {
    std::optional<std::string> LogDir;        // SCALINK_LOG_DIR: overrides everything when not empty
    std::optional<std::string> StateHome;     // XDG_STATE_HOME (Windows: LOCALAPPDATA): used when absolute
    std::optional<std::string> Home;          // HOME (or the user database's home folder)
    std::filesystem::path InstallLibraryDir;  // where `cmake --install` puts the library
};

TLogFolderEnvironment CurrentLogFolderEnvironment();

// SCALINK_LOG_DIR when set; else the library's folder unless it is the install's library folder or
// is not writable; else $XDG_STATE_HOME/scalink, ~/.local/state/scalink, or, without a home folder,
// the library's folder after all (the logger then simply fails to start there).
std::filesystem::path LibraryLogFolder(const std::filesystem::path& LibraryFile,
                                       const TLogFolderEnvironment& Environment);

}  // namespace scalink
