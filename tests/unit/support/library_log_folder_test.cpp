/*
 * Checks how LibraryLogFolder picks the log folder from the library file's path and a
 * TLogFolderEnvironment of optional values. Windows and other platforms get separate tables. On
 * Windows the library's own folder is used when the process can write there, else
 * LOCALAPPDATA/Scalink. Elsewhere a writable folder outside the install folder is used, else a
 * state folder. SCALINK_LOG_DIR overrides every other choice on both.
 */
#include "support/library_log_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/temp_dir.h"

namespace scalink {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Windows has no install folder of its own for the DLL: beside it whenever the process may write
// there, else under %LOCALAPPDATA%.
TEST(LibraryLogFolder, BesideTheDllWhenWritableElseInLocalAppDataUnlessOverridden)
{
    test::TempDir dir;
    const fs::path app = dir / "app";
    fs::create_directories(app);
    struct Case {
        const char* what;
        fs::path library;
        std::optional<std::string> logDir, localAppData;
        fs::path expected;
    };
    // A missing library folder counts as not writable, so logs move under LOCALAPPDATA. A relative
    // or absent LOCALAPPDATA is ignored, and the library's own folder is returned even though it
    // does not exist.
    const Case cases[] = {
        {"application's copy", app / "scalink.dll", {}, "C:\\st", app},
        {"folder that does not exist", dir / "gone/scalink.dll", {}, "C:\\st", fs::path("C:\\st") / "Scalink"},
        {"relative LOCALAPPDATA", dir / "gone/scalink.dll", {}, "st", dir / "gone"},
        {"no LOCALAPPDATA", dir / "gone/scalink.dll", {}, {}, dir / "gone"},
        {"SCALINK_LOG_DIR over a copy", app / "scalink.dll", "C:\\logs", "C:\\st", "C:\\logs"},
        {"SCALINK_LOG_DIR over a folder that does not exist", dir / "gone/scalink.dll", "C:\\logs", "C:\\st",
         "C:\\logs"},
    };
    for (const Case& c : cases) {
        // The Windows cases fill only the first two fields and leave the last two empty.
        const TLogFolderEnvironment env{c.logDir, c.localAppData, {}, {}};
        EXPECT_EQ(LibraryLogFolder(c.library, env), c.expected) << c.what;
    }
    // The probe that found the folder writable leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(app));
}
#else
TEST(LibraryLogFolder, BesideAnApplicationsCopyElseInTheStateFolderUnlessOverridden)
{
    test::TempDir dir;
    const fs::path app = dir / "app", installed = dir / "usr/lib";
    fs::create_directories(app);
    fs::create_directories(installed);
    struct Case {
        const char* what;
        fs::path library;
        std::optional<std::string> logDir, stateHome, home;
        fs::path expected;
    };
    // A library inside the install folder, even one reached through "..", or in a missing folder
    // logs to XDG_STATE_HOME/scalink when that is absolute. Failing that it uses
    // HOME/.local/state/scalink. With neither set, it falls back to the install folder itself.
    const Case cases[] = {
        {"application's copy", app / "libscalink.so", {}, "/st", "/h", app},
        {"installed copy", installed / "libscalink.so.1", {}, "/st", "/h", "/st/scalink"},
        {"installed, path with dots", dir / "usr/lib/../lib/libscalink.so", {}, "/st", "/h", "/st/scalink"},
        {"installed, no XDG_STATE_HOME", installed / "libscalink.so", {}, {}, "/h", "/h/.local/state/scalink"},
        {"installed, relative XDG_STATE_HOME", installed / "libscalink.so", {}, "st", "/h",
         "/h/.local/state/scalink"},
        {"folder that does not exist", dir / "gone/libscalink.so", {}, "/st", "/h", "/st/scalink"},
        {"SCALINK_LOG_DIR over a copy", app / "libscalink.so", "/logs", "/st", "/h", "/logs"},
        {"SCALINK_LOG_DIR over an install", installed / "libscalink.so", "/logs", "/st", "/h", "/logs"},
        {"nowhere else to go", installed / "libscalink.so", {}, {}, {}, installed},
    };
    for (const Case& c : cases) {
        // The test's own usr/lib is passed as the install folder, so the installed cases are
        // judged against it and not a system path.
        const TLogFolderEnvironment env{c.logDir, c.stateHome, c.home, installed};
        EXPECT_EQ(LibraryLogFolder(c.library, env), c.expected) << c.what;
    }
}

TEST(LibraryLogFolder, AFolderTheProcessMayNotWriteSendsTheLogsToTheStateFolder)
{
    // Root passes permission checks whatever the mode bits, so the read-only folder would still
    // look writable.
    if (geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
    test::TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    // Mode 0555 keeps the folder readable and enterable but removes write permission, so it counts
    // as unwritable like a missing folder.
    chmod(locked.c_str(), 0555);
    const TLogFolderEnvironment env{{}, "/st", "/h", "/usr/lib"};
    EXPECT_EQ(LibraryLogFolder(locked / "libscalink.so", env), "/st/scalink");
    chmod(locked.c_str(), 0755);
}
#endif

}  // namespace
}  // namespace scalink
