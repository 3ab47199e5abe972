/*
 * Drives log housekeeping with fixed clock times. The file phase picks files under a root that
 * match any pattern of a semicolon-separated list and have a full date-time name whose day began
 * more than the valid days before now. The folder phase picks dated folders along with the folders
 * below them. A run performs the phases the settings choose. A timer starts runs on its schedule,
 * from its own ticks or from Check calls, and finishes them in the background until they are
 * waited for.
 */
#include "support/housekeeping.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/delete_dir.h"
#include "support/delete_file.h"
#include "support/delete_no_use.h"
#include "support/log_file_names.h"
#include "support/manual_log_clock.h"
#include "support/temp_dir.h"

namespace scalink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test::At;

void Touch(const fs::path& file)
{
    test::WriteFileBytes(file, "x");
}

class LogTree : public ::testing::Test {
protected:
    // A log root as the library leaves it, with dated and undated names side by side.
    void SetUp() override
    {
        // The file phase never picks notes.log, the date-only name or the .dat file; the
        // upper-case .TXT matches *.txt, and keep holds a dated log outside any dated folder.
        for (const char* name : {
                 "2026_11/libscalink/_Log/2026_11_20_10_00_00_000_AB.log",
                 "2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.log",
                 "2026_12/libscalink/_Log/2026_12_02_10_00_00_000_x.TXT",
                 "2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.dat",
                 "2026_12/libscalink/_Log/notes.log",
                 "2026_12/libscalink/_Log/2026_12_01.log",
                 "2026_12/libscalink/_Log/2026_12_05_10_00_00_000_x.log",
                 "keep/2026_12_01_10_00_00_000_y.log",
             }) {
            Touch(root() / name);
        }
    }

    fs::path root() const { return dir_.path() / "_CurrentSoftLog"; }
    bool Exists(const std::string& name) const { return fs::exists(root() / name); }

    test::TempDir dir_;
};

TEST_F(LogTree, SearchFileFindsExpiredDatedLogsOnly)
{
    // At 12-07 09:00 with 5 valid days, the 12_02 name counts from its midnight, not its 10:00, so
    // it qualifies while the 12_05 one does not; the .log hits come before the .txt one.
    const TDeleteFile deleter(5, At(2026y / 12 / 7, 9h));
    const TLogPaths found = deleter.SearchFile(root(), "*.log;*.txt");
    const TLogPaths expected = {
        root() / "2026_11/libscalink/_Log/2026_11_20_10_00_00_000_AB.log",
        root() / "2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.log",
        root() / "keep/2026_12_01_10_00_00_000_y.log",
        root() / "2026_12/libscalink/_Log/2026_12_02_10_00_00_000_x.TXT",  // 5 days 9 hours old
    };
    EXPECT_EQ(found, expected);
    // The three dated .log files come back twice; repeats are not merged.
    EXPECT_EQ(deleter.SearchFile(root(), "*.log;*.log").size(), 6u);  // listed once per pattern
    EXPECT_TRUE(deleter.SearchFile(dir_ / "missing", "*.log").empty());
}

TEST_F(LogTree, FilesAreDeletedAfterTheirValidDays)
{
    // At 12-05 23:00 the 12_01 log is 4 days 23 hours old and stays, while the November one goes.
    EXPECT_EQ(
        TDeleteFile::DeleteFile(TDeleteFile(5, At(2026y / 12 / 5, 23h)).SearchFile(root(), "*.log;*.txt")),
        0);
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.log"));
    EXPECT_FALSE(Exists("2026_11/libscalink/_Log/2026_11_20_10_00_00_000_AB.log"));

    EXPECT_EQ(TDeleteFile::DeleteFile(TDeleteFile(5, At(2026y / 12 / 7)).SearchFile(root(), "*.log;*.txt")),
              0);
    EXPECT_FALSE(Exists("2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.log"));
    EXPECT_FALSE(Exists("keep/2026_12_01_10_00_00_000_y.log"));
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log/2026_12_01_10_00_00_000_x.dat"));  // not a log pattern
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log/notes.log"));
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log/2026_12_01.log"));
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log/2026_12_05_10_00_00_000_x.log"));
    // Files already gone are skipped.
    EXPECT_EQ(TDeleteFile::DeleteFile({root() / "gone.log"}), 0);
}

TEST_F(LogTree, ExpiredFoldersGoWithEverythingInThem)
{
    // Only November's folder is picked, listed parent before child; December's folder and the
    // undated keep are not.
    const TDeleteDir deleter(5, At(2026y / 12 / 7));
    const TLogPaths found = deleter.SearchDir(root());
    const TLogPaths expected = {root() / "2026_11", root() / "2026_11/libscalink",
                                root() / "2026_11/libscalink/_Log"};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(TDeleteDir::DeleteDir(found), 0);
    EXPECT_FALSE(Exists("2026_11"));
    EXPECT_TRUE(Exists("2026_12/libscalink/_Log"));
    EXPECT_TRUE(Exists("keep"));
    EXPECT_TRUE(deleter.SearchDir(dir_ / "missing").empty());
}

TEST_F(LogTree, ExecuteRunsBothPhasesOrOnlyTheChosenOne)
{
    THousekeepingSettings settings = LibraryHousekeepingSettings(dir_.path());
    EXPECT_EQ(settings.FPath, root());
    EXPECT_EQ(settings.FValidDays, 5);

    // With the folder phase alone, the expired dated log under keep survives, because files are
    // not searched.
    settings.FDeleteTypeSet = DeleteTypeBit(DirType);
    EXPECT_EQ(TDeleteNoUse(settings, At(2026y / 12 / 7)).Execute(), 0);
    EXPECT_FALSE(Exists("2026_11"));
    EXPECT_TRUE(Exists("keep/2026_12_01_10_00_00_000_y.log"));

    settings.FDeleteTypeSet = kDeleteFilesAndDirs;
    // With both phases at 2027-01-06, December's folder goes, and so does the keep log, now 36
    // days old.
    EXPECT_EQ(TDeleteNoUse(settings, At(2027y / 1 / 6)).Execute(), 0);
    EXPECT_FALSE(Exists("2026_12"));
    EXPECT_FALSE(Exists("keep/2026_12_01_10_00_00_000_y.log"));
    EXPECT_TRUE(Exists("keep"));  // an undated folder stays, emptied of dated logs
}

TEST_F(LogTree, AnImpossibleDateEndsOnlyThePhaseThatMeetsIt)
{
    // A 30 February name cannot become a date: the file phase stops there and leaves the expired
    // keep log, yet Execute still returns 0 and the folder phase runs.
    Touch(root() / "keep/2026_02_30_10_00_00_000_z.log");
    const THousekeepingSettings settings = LibraryHousekeepingSettings(dir_.path());
    EXPECT_EQ(TDeleteNoUse(settings, At(2026y / 12 / 7)).Execute(), 0);
    EXPECT_TRUE(Exists("keep/2026_12_01_10_00_00_000_y.log"));  // file phase ended early
    EXPECT_FALSE(Exists("2026_11"));                            // folder phase still ran

    // An impossible folder date likewise stops the folder phase, so December's folder, which has
    // expired by then, stays.
    fs::create_directories(root() / "2026_02_30");
    EXPECT_EQ(TDeleteNoUse(settings, At(2027y / 3 / 1)).Execute(), 0);
    EXPECT_TRUE(Exists("2026_12"));
}

TEST_F(LogTree, AProcessTimerWithoutARunAtStartRunsWhenStoppedOnlyIfAsked)
{
    // The DLL's way: no run when the timer starts; SDK_Finalize stops it with the run that is due.
    const std::string old = "2026_11/libscalink/_Log/2026_11_20_10_00_00_000_AB.log";
    // Starting without a run at start deletes nothing; a plain stop adds no run, while stop with
    // true performs the due run before the check below.
    THousekeepingSchedule deferred = LibraryHousekeepingSchedule();
    deferred.CheckAtStart = false;
    StartHousekeeping(LibraryHousekeepingSettings(dir_.path()), deferred);
    EXPECT_TRUE(Exists(old));
    StopHousekeeping();
    EXPECT_TRUE(Exists(old));
    StartHousekeeping(LibraryHousekeepingSettings(dir_.path()), deferred);
    StopHousekeeping(true);
    EXPECT_FALSE(Exists(old));
}

TEST(Housekeeping, MissingRootDoesNothing)
{
    test::TempDir dir;
    // A missing root yields 0 and is not created.
    EXPECT_EQ(TDeleteNoUse(ProgramHousekeepingSettings(dir / "nowhere"), At(2030y / 1 / 1)).Execute(), 0);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(Housekeeping, VellumarkKeepsNinetyDays)
{
    test::TempDir dir;
    const THousekeepingSettings settings = ProgramHousekeepingSettings(dir.path());
    EXPECT_EQ(settings.FPath, dir / "_Kestrel");
    // Its day, 2026-09-01, began exactly 90 days before 2026-11-30 00:00. The file is kept at that
    // instant and deleted 1 ms later, so its age must strictly exceed the valid days, and the
    // 08:00 in its name plays no part.
    const fs::path file = dir / "_Kestrel/2026_09/vellumark/2026_09_01_08_00_00_000.log";
    Touch(file);
    TDeleteNoUse(settings, At(2026y / 11 / 30)).Execute();
    EXPECT_TRUE(fs::exists(file));
    TDeleteNoUse(settings, At(2026y / 11 / 30, 1ms)).Execute();
    EXPECT_FALSE(fs::exists(file));
}

// A log file whose date makes it expire once the clock passes the given day.
struct TimerFixture : ::testing::Test {
    fs::path Log(const char* name) const { return dir / "_CurrentSoftLog" / name; }
    test::TempDir dir;
    test::ManualLogClock clock{At(2026y / 12 / 10, 15h)};
};

TEST_F(TimerFixture, LibraryRunsAtStartThenDailyAtOne)
{
    Touch(Log("2026_12_01_00_00_00_000_a.log"));
    Touch(Log("2026_12_06_00_00_00_000_b.log"));
    TAutoDeleteNoUseTimer timer(LibraryHousekeepingSettings(dir.path()), LibraryHousekeepingSchedule(),
                                clock.Function(), false);
    EXPECT_EQ(timer.RunCount(), 1);
    EXPECT_EQ(timer.NextExecTime(), At(2026y / 12 / 11, 1h));
    // WaitForRuns lets the file checks see the run's result: the 12_01 log is 9 days old, the
    // 12_06 one 4 days 15 hours.
    timer.WaitForRuns();
    EXPECT_FALSE(fs::exists(Log("2026_12_01_00_00_00_000_a.log")));
    EXPECT_TRUE(fs::exists(Log("2026_12_06_00_00_00_000_b.log")));

    clock.Set(At(2026y / 12 / 11, 59min));
    timer.Check();
    EXPECT_EQ(timer.RunCount(), 1);
    // Just past the 01:00 due time the second run happens; the 12_06 log is now 5 days 1 hour old.
    clock.Set(At(2026y / 12 / 11, 1h + 30s));
    timer.Check();
    EXPECT_EQ(timer.RunCount(), 2);
    EXPECT_EQ(timer.NextExecTime(), At(2026y / 12 / 12, 1h));
    timer.WaitForRuns();
    EXPECT_FALSE(fs::exists(Log("2026_12_06_00_00_00_000_b.log")));
    // Nothing is due again at the same time.
    timer.Check();
    EXPECT_EQ(timer.RunCount(), 2);
}

TEST_F(TimerFixture, VellumarkRunsAtTheFirstTickThenAtMidnight)
{
    // This schedule runs nothing at construction; the first Check runs and aims at the next
    // midnight.
    TAutoDeleteNoUseTimer timer(ProgramHousekeepingSettings(dir.path()), VellumarkHousekeepingSchedule(),
                                clock.Function(), false);
    EXPECT_EQ(timer.RunCount(), 0);
    clock.Set(At(2026y / 12 / 10, 15h + 1min));
    timer.Check();
    EXPECT_EQ(timer.RunCount(), 1);
    EXPECT_EQ(timer.NextExecTime(), At(2026y / 12 / 11));

    // The run at 23:50 sets the 13th, skipping the midnight ten minutes away, whereas the run at
    // 23:44 below keeps the midnight sixteen minutes away.
    clock.Set(At(2026y / 12 / 11, 23h + 50min));  // due since midnight, run late in the evening
    timer.Check();
    EXPECT_EQ(timer.RunCount(), 2);
    EXPECT_EQ(timer.NextExecTime(), At(2026y / 12 / 13));
    clock.Set(At(2026y / 12 / 13, 23h + 44min));
    timer.Check();
    EXPECT_EQ(timer.NextExecTime(), At(2026y / 12 / 14));
}

TEST_F(TimerFixture, TicksCheckOnTheirOwn)
{
    Touch(Log("2026_12_06_00_00_00_000_b.log"));
    THousekeepingSchedule schedule = LibraryHousekeepingSchedule();
    // No Check call here: moving the clock past the next 01:00 must be noticed by the timer's own
    // 2 ms ticks, awaited for up to about 10 s.
    schedule.Interval = milliseconds(2);
    TAutoDeleteNoUseTimer timer(LibraryHousekeepingSettings(dir.path()), schedule, clock.Function());
    timer.WaitForRuns();
    EXPECT_TRUE(fs::exists(Log("2026_12_06_00_00_00_000_b.log")));
    clock.Set(At(2026y / 12 / 12, 2h));
    for (int i = 0; i < 5000 && timer.RunCount() < 2; ++i) std::this_thread::sleep_for(milliseconds(2));
    timer.WaitForRuns();
    EXPECT_EQ(timer.RunCount(), 2);
    EXPECT_FALSE(fs::exists(Log("2026_12_06_00_00_00_000_b.log")));
}

}  // namespace
}  // namespace scalink
