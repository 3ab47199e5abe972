/*
 * Chooses the POSIX log folder. CurrentLogFolderEnvironment gathers the process's inputs, and
 * LibraryLogFolder weighs them in order: SCALINK_LOG_DIR, then the library's own folder when it is
 * writable and not the install's library folder, then the XDG state folder, then ~/.local/state.
 * When none of these applies it falls back to the library's folder.
 */
#include "support/library_log_folder.h"

#include "support/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace scalink {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> UserHome()
{
    if (auto home = EnvironmentText("HOME")) return home;
    // Services often run without HOME; the user database still knows the folder.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with a null found means no entry for this user. An empty pw_dir counts as no
    // home as well.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::string(found->pw_dir);
    return std::nullopt;
}

bool SameFolder(const fs::path& A, const fs::path& B)
{
    if (A.empty() || B.empty()) return false;
    std::error_code ec1, ec2;
    // weakly_canonical resolves symlinks and ".." in the part that exists, so two spellings of one
    // folder compare equal. Any error makes the folders count as different.
    const fs::path a = fs::weakly_canonical(A, ec1), b = fs::weakly_canonical(B, ec2);
    return !ec1 && !ec2 && a == b;
}

bool Writable(const fs::path& Folder)
{
    // Creating files inside the folder needs both write and search rights. access checks them for
    // the real user ID.
    return !Folder.empty() && access(Folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

TLogFolderEnvironment CurrentLogFolderEnvironment()
{
    TLogFolderEnvironment env;
    env.LogDir = EnvironmentText("SCALINK_LOG_DIR");
    env.StateHome = EnvironmentText("XDG_STATE_HOME");
    env.Home = UserHome();
#ifdef SCALINK_INSTALL_LIBDIR
    env.InstallLibraryDir = SCALINK_INSTALL_LIBDIR;
#endif
    return env;
}

fs::path LibraryLogFolder(const fs::path& LibraryFile, const TLogFolderEnvironment& Environment)
{
    if (Environment.LogDir) return *Environment.LogDir;
    const fs::path beside = LibraryFile.parent_path();
    if (!SameFolder(beside, Environment.InstallLibraryDir) && Writable(beside)) return beside;
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    if (Environment.StateHome && fs::path(*Environment.StateHome).is_absolute())
        return fs::path(*Environment.StateHome) / "scalink";
    if (Environment.Home) return fs::path(*Environment.Home) / ".local" / "state" / "scalink";
    // Reached without a home folder, so the library's folder comes back even when it is unwritable
    // or is the install folder.
    return beside;
}

}  // namespace scalink
