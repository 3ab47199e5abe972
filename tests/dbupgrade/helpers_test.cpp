/*
 * Unit tests for three standalone helpers of the upgrade tool: identifier quoting, a copy that
 * refuses to replace an existing file, and command-line parsing. The parsing test runs a table of
 * argument lists through ParseCommandLine, with string streams in place of the console, so help
 * text and usage errors can be inspected without starting a process.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"
#include "tools/dbupgrade/command_line.h"
#include "tools/dbupgrade/file_copy.h"
#include "tools/dbupgrade/sql_identifier.h"

namespace scalink::test {
namespace {

TEST(SqlIdentifier, QuotesAndDoublesEmbeddedQuotes)
{
    EXPECT_EQ(QuoteIdentifier("PLUTbl"), "\"PLUTbl\"");
    // An embedded double quote is doubled, so a"b becomes "a""b". Semicolons and comment marks
    // stay inside the quotes unchanged.
    EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(QuoteIdentifier("x; drop table t; --"), "\"x; drop table t; --\"");
    EXPECT_EQ(QuoteIdentifier(""), "\"\"");
    // The list form joins the quoted names with commas and no spaces. A lone quote becomes four
    // quote characters.
    EXPECT_EQ(QuoteIdentifierList({"a", "b c", "\""}), "\"a\",\"b c\",\"\"\"\"");
}

TEST(FileCopy, NeverOverwrites)
{
    TempDir dir;
    WriteFileBytes(dir / "a", "new");
    WriteFileBytes(dir / "b", "old");
    // Copying onto an existing file returns false and leaves that file's bytes alone.
    EXPECT_FALSE(CopyFileNoOverwrite(dir / "a", dir / "b"));
    EXPECT_EQ(ReadFileBytes(dir / "b"), "old");
    EXPECT_TRUE(CopyFileNoOverwrite(dir / "a", dir / "c"));
    EXPECT_EQ(ReadFileBytes(dir / "c"), "new");
    // A copy from a missing source must not leave an empty target behind.
    EXPECT_FALSE(CopyFileNoOverwrite(dir / "missing", dir / "d"));
    EXPECT_FALSE(std::filesystem::exists(dir / "d"));
    EXPECT_FALSE(CopyFileNoOverwrite(dir / "a", dir / "no/such/folder"));
    EXPECT_FALSE(CopyFileNoOverwrite(dir.path(), dir / "e"));  // a folder cannot be read as a file
    EXPECT_FALSE(std::filesystem::exists(dir / "e"));
}

TEST(CommandLine, Options)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exit;
        bool noWindow;
        std::string dir;
    };
    // exit holds the expected ExitStatus. Empty means parsing succeeded, 0 means help was printed,
    // and 2 means a usage error: a missing folder, a missing value or an unknown argument.
    const Case cases[] = {
        {{}, std::nullopt, false, ""},
        {{"--no-window"}, std::nullopt, true, ""},
        {{"--dir", dir.path().string(), "--no-window"}, std::nullopt, true, dir.path().string()},
        {{"--dir=" + dir.path().string()}, std::nullopt, false, dir.path().string()},
        {{"--help"}, 0, false, ""},
        {{"-h"}, 0, false, ""},
        {{"--dir", (dir / "missing").string()}, 2, false, ""},
        {{"--dir"}, 2, false, ""},
        {{"--window"}, 2, false, ""},
        {{"extra"}, 2, false, ""},
    };
    for (const Case& c : cases) {
        // argv[0] is the program name, as a real main would receive it, so options start at index
        // 1.
        std::vector<const char*> argv{"vellumark"};
        for (const std::string& arg : c.args) argv.push_back(arg.c_str());
        std::ostringstream out, err;
        const TCommandLine line = ParseCommandLine(int(argv.size()), argv.data(), out, err);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.ExitStatus, c.exit) << name;
        if (c.exit) {
            // Help goes to the output stream and must mention --no-window. Errors go to the error
            // stream and must point to --help.
            const std::string& text = *c.exit == 0 ? out.str() : err.str();
            EXPECT_NE(text.find(*c.exit == 0 ? "--no-window" : "Run with --help"), std::string::npos) << name;
            continue;
        }
        EXPECT_EQ(line.NoWindow, c.noWindow) << name;
        EXPECT_EQ(line.Dir.string(), c.dir) << name;
    }
}

}  // namespace
}  // namespace scalink::test
