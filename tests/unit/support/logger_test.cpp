/*
 * Checks the log time text forms and TLogger, which appends to a file between a start line written
 * when it is built and an end line written when it is destroyed. Each line holds the clock time in
 * brackets, an optional five-character level tag, the message in the system code page, and CRLF.
 * test::ManualLogClock supplies a settable clock so whole files can be compared exactly. Later
 * tests cover appending, I/O errors and concurrent writers.
 */
#include "support/logger.h"

#include "items/code_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/local_time.h"
#include "support/log_time.h"
#include "support/manual_log_clock.h"
#include "support/temp_dir.h"

namespace scalink {
namespace {

using namespace std::chrono;
using test::At;

TEST(LogTime, TextForms)
{
    // The time of day is added to the date's midnight, so 51 min 55 s 123 ms prints as 00:51:55
    // 123, with milliseconds padded to three digits.
    const TLogTime time = At(2026y / 12 / 12, 51min + 55s + 123ms);
    EXPECT_EQ(FormatLogTimeStamp(time), "2026_12_12 00:51:55 123");
    EXPECT_EQ(FormatLogFileTime(time), "2026_12_12_00_51_55_123");
    EXPECT_EQ(FormatLogMonth(time), "2026_12");
    EXPECT_EQ(FormatLogTimeStamp(At(2009y / 1 / 2, 23h + 4min + 5s + 7ms)), "2009_01_02 23:04:05 007");
}

TEST(LogTime, LocalNowFollowsTheWallClock)
{
    const std::time_t before = std::time(nullptr);
    const TLogTime now = LocalNow();
    const std::tm tm = LocalTimeOf(before);
    const year_month_day day{floor<days>(now)};
    // The test may cross midnight only in a vanishingly small window; the year check tolerates it.
    EXPECT_NEAR(int(day.year()), tm.tm_year + 1900, 1);
}

// The log is a text in the system's code page: UTF-8 on Linux in a C or UTF-8 locale, the ANSI code
// page on Windows ("??" for these two characters in Windows-1252).
std::string InSystemCodePage(const std::u16string& text)
{
    const TMyBytes bytes = EncodeText(text, kCodePageSystem);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Logger, WritesStartLevelLinesAndEndInTheExactFormat)
{
    test::TempDir dir;
    test::ManualLogClock clock(At(2026y / 12 / 12, 51min + 55s + 123ms));
    const auto file = dir / "a/b/c/run.log";
    {
        // The clock is read for each line, so moving it changes every later stamp, including the
        // end line written when the logger leaves scope.
        TLogger logger(file, clock.Function());
        logger.Debug("x");
        clock.Set(At(2026y / 12 / 12, 51min + 56s + 4ms));
        // An empty message still gets the tag followed by one space.
        logger.Info("");
        logger.Trace("t");
        logger.Warning("w");
        logger.Error("e");
        logger.Fatal("f");
        // Write adds no level tag. The expected bytes for its non-ASCII part come from the same
        // system-code-page encoder.
        logger.Write("plain 文字");
    }
    EXPECT_EQ(test::ReadFileBytes(file),
              "[2026_12_12 00:51:55 123] Logger Start!\r\n"
              "[2026_12_12 00:51:55 123] [DEBUG] x\r\n"
              "[2026_12_12 00:51:56 004] [INFO ] \r\n"
              "[2026_12_12 00:51:56 004] [TRACE] t\r\n"
              "[2026_12_12 00:51:56 004] [WARN ] w\r\n"
              "[2026_12_12 00:51:56 004] [ERROR] e\r\n"
              "[2026_12_12 00:51:56 004] [FATAL] f\r\n"
              "[2026_12_12 00:51:56 004] plain " + InSystemCodePage(u"文字") + "\r\n"
              "[2026_12_12 00:51:56 004] Logger End!\r\n");
}

// Tags are padded to five characters. Values outside the known levels give an empty string instead
// of failing.
TEST(Logger, LevelTexts)
{
    EXPECT_EQ(TLogger::GetLogTypesAsString(ltTrace), "TRACE");
    EXPECT_EQ(TLogger::GetLogTypesAsString(ltInfo), "INFO ");
    EXPECT_EQ(TLogger::GetLogTypesAsString(ltWarning), "WARN ");
    EXPECT_EQ(TLogger::GetLogTypesAsString(static_cast<TLogTypes>(6)), "");
    EXPECT_EQ(TLogger::GetLogTypesAsString(static_cast<TLogTypes>(255)), "");
}

TEST(Logger, AppendsToAnExistingFile)
{
    test::TempDir dir;
    const auto file = dir / "run.log";
    test::WriteFileBytes(file, "earlier\r\n");
    {
        // A logger with no messages adds only its start and end lines after the existing text,
        // which stays at offset 0.
        TLogger logger(file);
    }
    const std::string text = test::ReadFileBytes(file);
    EXPECT_EQ(text.rfind("earlier\r\n", 0), 0u);
    EXPECT_NE(text.find("Logger Start!\r\n"), std::string::npos);
    EXPECT_NE(text.find("Logger End!\r\n"), std::string::npos);
}

// Both a path through an existing plain file and a path that is itself a folder make the
// constructor throw std::system_error.
TEST(Logger, UncreatableFolderOrFileRaisesAnIoError)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "plain", "not a folder");
    EXPECT_THROW(TLogger(dir / "plain/sub/run.log"), std::system_error);
    std::filesystem::create_directories(dir / "folder.log");
    EXPECT_THROW(TLogger(dir / "folder.log"), std::system_error);
}

// Every line must match one whole-line shape, and the count must be 1200 plus the start and end
// lines, so no line was split or merged.
TEST(Logger, LinesFromSeveralThreadsNeverInterleave)
{
    test::TempDir dir;
    const auto file = dir / "threads.log";
    constexpr int kThreads = 4, kLines = 300;
    {
        TLogger logger(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&logger, t] {
                for (int i = 0; i < kLines; ++i)
                    logger.Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        }
        for (auto& thread : threads) thread.join();
    }
    std::istringstream lines(test::ReadFileBytes(file));
    const std::regex shape(
        R"(\[\d{4}_\d\d_\d\d \d\d:\d\d:\d\d \d{3}\] (\[INFO \] thread \d line \d+|Logger Start!|Logger End!)\r)");
    int count = 0;
    // getline strips only the LF, so each line still ends in the CR the shape expects.
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_EQ(count, kThreads * kLines + 2);
}

}  // namespace
}  // namespace scalink
