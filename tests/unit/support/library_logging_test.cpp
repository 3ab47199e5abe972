/*
 * Checks the library-wide logger that StartLibraryLogging opens for a library path and
 * StopLibraryLogging closes, reached in between through LibraryLogger(). Each start writes a new
 * file under _CurrentSoftLog/<year_month>/<base name>/_Log beside the library. The file is named
 * by load time plus 32 hex digits and holds only the start and end lines. A second start ends the
 * first logger, and each start also prunes expired dated folders. The library's own path, its base
 * name and the GUID text form are checked too.
 */
#include "support/library_logging.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

#include "support/guid_text.h"
#include "support/library_path.h"
#include "support/temp_dir.h"

namespace scalink {
namespace {

namespace fs = std::filesystem;

// Matches the "[yyyy_mm_dd hh:mm:ss mmm] " prefix of every log line, kept as raw pattern text so
// it can be joined into longer patterns.
const char kLineStamp[] = R"(\[\d{4}_\d\d_\d\d \d\d:\d\d:\d\d \d{3}\] )";

TEST(LibraryLogging, OneFilePerLoadWithExactlyTheStartAndEndLines)
{
    test::TempDir dir;
    // The library file is never created here; only its folder and base name feed the log path.
    StartLibraryLogging(dir / "libscalink.so.1");
    ASSERT_NE(LibraryLogger(), nullptr);
    const fs::path file = LibraryLogger()->FileName();
    StopLibraryLogging();
    EXPECT_EQ(LibraryLogger(), nullptr);

    // The \1 back-reference requires the file name to begin with the same year and month as the
    // folder it sits in.
    const std::regex path(
        R"(_CurrentSoftLog/(\d{4}_\d\d)/libscalink/_Log/\1_\d\d_\d\d_\d\d_\d\d_\d{3}_[0-9A-F]{32}\.log)");
    EXPECT_TRUE(std::regex_match(fs::relative(file, dir.path()).generic_string(), path)) << file;
    const std::regex content(std::string(kLineStamp) + "Logger Start!\r\n" + kLineStamp + "Logger End!\r\n");
    EXPECT_TRUE(std::regex_match(test::ReadFileBytes(file), content)) << test::ReadFileBytes(file);
}

#if defined(SCALINK_SHARED_LIBRARY) && defined(SCALINK_LOAD_LIBRARY_PROGRAM)
TEST(LibraryLogging, LoadingTheSharedLibraryLogsBesideIt)
{
    test::TempDir dir;
    const fs::path library = dir / "libscalink.so.1";
    fs::copy_file(SCALINK_SHARED_LIBRARY, library);
    // The path is single-quoted for the shell so spaces in the temporary path survive. The helper
    // program must load the copied library and exit with 0.
    const std::string command = std::string(SCALINK_LOAD_LIBRARY_PROGRAM) + " '" + library.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<fs::path> logs;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "_CurrentSoftLog")) {
        if (entry.is_regular_file()) logs.push_back(entry.path());
    }
    // The fresh folder holds nothing else, so exactly one file means one load made one log.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].parent_path().parent_path().filename(), "libscalink");
    const std::regex content(std::string(kLineStamp) + "Logger Start!\r\n" + kLineStamp + "Logger End!\r\n");
    EXPECT_TRUE(std::regex_match(test::ReadFileBytes(logs[0]), content)) << test::ReadFileBytes(logs[0]);
}
#endif

TEST(LibraryLogging, ASecondLoadEndsTheFirstLoggerAndGetsItsOwnFile)
{
    test::TempDir dir;
    StartLibraryLogging(dir / "libscalink.so");
    const fs::path first = LibraryLogger()->FileName();
    // Starting again without stopping closes the first logger, which writes its end line, and
    // opens a second file. The hex part of the name keeps the two apart.
    StartLibraryLogging(dir / "libscalink.so");
    const fs::path second = LibraryLogger()->FileName();
    StopLibraryLogging();
    EXPECT_NE(first, second);
    EXPECT_NE(test::ReadFileBytes(first).find("Logger End!"), std::string::npos);
    EXPECT_NE(test::ReadFileBytes(second).find("Logger End!"), std::string::npos);
}

TEST(LibraryLogging, PrunesOldLogsAtLoad)
{
    test::TempDir dir;
    // A long-expired month folder is removed at load, while a file whose name carries no date is
    // left alone.
    const fs::path old = dir / "_CurrentSoftLog/2011_01/libscalink/_Log/2011_01_01_00_00_00_000_A.log";
    const fs::path undated = dir / "_CurrentSoftLog/readme.txt";
    test::WriteFileBytes(old, "old");
    test::WriteFileBytes(undated, "keep");
    StartLibraryLogging(dir / "libscalink.so");
    StopLibraryLogging();  // waits for the run started at load
    EXPECT_FALSE(fs::exists(old.parent_path()));
    EXPECT_TRUE(fs::exists(undated));
}

TEST(LibraryLogging, AnUnwritableFolderLeavesTheLibraryWithoutLogger)
{
    test::TempDir dir;
    // A plain file in place of the log folder makes folder creation fail. Start must then leave
    // LibraryLogger() null instead of throwing, and Stop must still be callable.
    test::WriteFileBytes(dir / "_CurrentSoftLog", "a file where the folder belongs");
    StartLibraryLogging(dir / "libscalink.so");
    EXPECT_EQ(LibraryLogger(), nullptr);
    StopLibraryLogging();
}

TEST(LibraryPath, FoundWithDladdrAndNamedWithoutExtension)
{
    // Linked statically, the code lives in the test program itself.
#ifdef _WIN32
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    EXPECT_EQ(fs::canonical(LibraryFilePath()), fs::canonical(program));
#else
    EXPECT_EQ(fs::canonical(LibraryFilePath()), fs::canonical("/proc/self/exe"));
#endif
    struct Case {
        const char* file;
        const char* name;
    };
    // The base name drops everything from ".so" on, so version suffixes go too. Otherwise it drops
    // only the last extension, so "my.sound.so.2" keeps its inner dot.
    const Case cases[] = {{"/opt/x/libscalink.so", "libscalink"}, {"/opt/x/libscalink.so.1", "libscalink"},
                          {"libscalink.so.1.0.0", "libscalink"},  {"/usr/bin/unit_support", "unit_support"},
                          {"/a/my.sound.so.2", "my.sound"},       {"/a/prog.exe", "prog"},
                          {"C:/x/scalink.dll", "scalink"}};
    for (const Case& c : cases) EXPECT_EQ(LibraryBaseName(c.file), c.name) << c.file;
}

TEST(GuidText, ThirtyTwoHexDigitsAndNewEachTime)
{
    // Two calls in a row must differ, and the text is uppercase hex with no dashes or braces.
    const std::string a = NewGuidText(), b = NewGuidText();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{32}"))) << a;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace scalink
