/*
 * Chooses the Windows log folder: SCALINK_LOG_DIR, then the DLL's own folder when a probe file can
 * be created there, then %LOCALAPPDATA%\Scalink, else the DLL's folder. Environment text is read
 * as UTF-8, so non-ASCII paths keep their characters.
 */
#include "support/library_log_folder.h"

#include "support/environment.h"

#include <windows.h>

namespace scalink {

namespace {

namespace fs = std::filesystem;

// Passing a std::u8string makes the path constructor read the bytes as UTF-8 rather than in the
// active code page.
fs::path FromUtf8(const std::string& Text) { return fs::path(std::u8string(Text.begin(), Text.end())); }

// Folder rights on Windows come from access lists that no attribute shows: try to create a file.
bool Writable(const fs::path& Folder)
{
    if (Folder.empty()) return false;
    const fs::path probe = Folder / L"scalink-write-probe.tmp";
    // CREATE_NEW fails when a file of that name already exists. FILE_FLAG_DELETE_ON_CLOSE removes
    // the probe at CloseHandle.
    const HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

}  // namespace

TLogFolderEnvironment CurrentLogFolderEnvironment()
{
    TLogFolderEnvironment env;
    env.LogDir = EnvironmentText("SCALINK_LOG_DIR");
    // InstallLibraryDir stays empty here, and LibraryLogFolder never consults it, so the DLL's
    // folder wins whenever the probe succeeds.
    env.StateHome = EnvironmentText("LOCALAPPDATA");
    return env;
}

fs::path LibraryLogFolder(const fs::path& LibraryFile, const TLogFolderEnvironment& Environment)
{
    if (Environment.LogDir) return FromUtf8(*Environment.LogDir);
    const fs::path beside = LibraryFile.parent_path();
    if (Writable(beside)) return beside;
    if (Environment.StateHome && FromUtf8(*Environment.StateHome).is_absolute())
        return FromUtf8(*Environment.StateHome) / L"Scalink";
    return beside;
}

}  // namespace scalink
