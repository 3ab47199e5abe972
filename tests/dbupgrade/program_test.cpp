// The vellumark program itself, run as scripts run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <regex>

#include "sqlite_files.h"
#include "support/temp_dir.h"

namespace scalink::test {
namespace {

// Exit status and the combined standard output and error of one run.
struct Outcome {
    int status;
    std::string out;
};

// Runs the built program through the shell with standard error merged into standard output.
// Arguments reach the shell as written, so callers quote paths themselves.
Outcome RunVellumark(const std::string& Arguments)
{
    const std::string command = std::string(VELLUMARK_PROGRAM) + " " + Arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, so the whole output is collected before pclose waits for the
    // program.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int status = pclose(pipe);
    // The status is -1 when popen fails or the program did not exit normally, for example when
    // killed by a signal. Otherwise it is the program's exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Quoted(const std::filesystem::path& Path)
{
    // Single quotes keep a temporary path that contains blanks together as one shell word.
    return "'" + Path.string() + "'";
}

std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& Folder)
{
    std::vector<std::filesystem::path> files;
    // Returns every regular file below _Kestrel, in directory iteration order, or none when that
    // folder is absent.
    if (!std::filesystem::exists(Folder / "_Kestrel")) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder / "_Kestrel")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

TEST(VellumarkProgram, NoWindowInstallsPrintsTheLabelTextsAndLogs)
{
    TempDir dir;
    MakeDatabase(dir / "DataBase/NewDatabase.db", "create table PLUTbl(LFCode INTEGER);");
    const Outcome outcome = RunVellumark("--no-window --dir " + Quoted(dir.path()));
    EXPECT_EQ(outcome.status, 0);
    // In no-window mode the label texts go to standard output, one per line.
    EXPECT_EQ(outcome.out, "Update the database structure\nDatabase installed successfully\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "DataBase/Database.db"));

    const auto logs = LogFiles(dir.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string name = logs[0].lexically_relative(dir.path()).string();
    // The log lives in a year_month folder, and the file name starts with the same year_month (the
    // \1 back-reference), followed by day, time and milliseconds.
    EXPECT_TRUE(std::regex_match(
        name, std::regex(R"(_Kestrel/(\d{4}_\d\d)/vellumark/\1_\d\d_\d\d_\d\d_\d\d_\d{3}\.log)")))
        << name;
    const std::string stamp = R"(\[\d{4}_\d\d_\d\d \d\d:\d\d:\d\d \d{3}\] )";
    // Each log line starts with a bracketed timestamp and ends with CRLF. The run's messages sit
    // between the start and end markers.
    const std::regex content(stamp + "Logger Start!\r\n" + stamp +
                             "DataBase not exist and NewDatabase is exists\r\n" + stamp + "直接复制\r\n" +
                             stamp + "Logger End!\r\n");
    EXPECT_TRUE(std::regex_match(ReadFileBytes(logs[0]), content)) << ReadFileBytes(logs[0]);
}

TEST(VellumarkProgram, NoWindowExitStatusFollowsTheOutcome)
{
    TempDir dir;
    MakeDatabase(dir / "DataBase/NewDatabase.db", "create table PLUTbl(LFCode INTEGER, Name TEXT);");
    MakeDatabase(dir / "DataBase/Database.db", "create table PLUTbl(LFCode INTEGER);");
    Outcome outcome = RunVellumark("--dir " + Quoted(dir.path()) + " --no-window");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "Update the database structure\nUpdate database successful\n");

    // The application's column becomes name and the reference's becomes NAME. Column names are
    // compared with letter case, so adding NAME collides with name in SQLite and the run exits
    // with 1.
    MakeDatabase(dir / "DataBase/Database.db",
                 "create table plutbl2(x); alter table PLUTbl rename column Name to name;");
    MakeDatabase(dir / "DataBase/NewDatabase.db", "alter table PLUTbl rename column Name to NAME;");
    outcome = RunVellumark("--dir " + Quoted(dir.path()) + " --no-window");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Update the database structure\nUpdate database failed\n");
}

TEST(VellumarkProgram, HelpAndUsageErrors)
{
    Outcome outcome = RunVellumark("--help");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("--no-window"), std::string::npos);
    EXPECT_NE(outcome.out.find("--dir"), std::string::npos);
    // An unknown option is a usage error: exit status 2 and a pointer to --help.
    outcome = RunVellumark("--bogus");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.out.find("--help"), std::string::npos);
}

}  // namespace
}  // namespace scalink::test
