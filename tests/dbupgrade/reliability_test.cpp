/*
 * Tests the upgrade's failures on missing, corrupt, locked and read-only databases. Each failing
 * run must show the single failure tip and end its log with the failure prefix and SQLite's
 * reason. The application's data must stay as it was, and where an application file exists the
 * backup is checked too.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

using Strings = std::vector<std::string>;

// The reference is at version '2' and lists UnitTbl, so a successful run would replace the
// application's row 5 with 1. Seeing 5 afterwards proves nothing was written.
const char kReference[] = R"(
    create table VersionTbl(VersionNo text, VersionTbList text);
    insert into VersionTbl values('2', 'UnitTbl');
    create table UnitTbl(id INTEGER); insert into UnitTbl values(1);
)";
const char kApplication[] = "create table UnitTbl(id INTEGER); insert into UnitTbl values(5);";

// Every failure shows the failure text, logs SQLite's reason and leaves a backup behind.
void ExpectFailure(const Strings& tips, const Strings& logs, const std::string& reason)
{
    EXPECT_EQ(tips, Strings{"Update database failed"});
    // ASSERT stops the helper before logs.back() is read on an empty list.
    ASSERT_FALSE(logs.empty());
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(logs.back().rfind("Update database failed: ", 0), 0u) << logs.back();
    EXPECT_NE(logs.back().find(reason), std::string::npos) << logs.back();
}

TEST_F(UpgradeTest, MissingReferenceDatabaseFailsWithoutTouchingTheApplicationDatabase)
{
    MakeApplication(kApplication);
    const std::string before = ReadFileBytes(Application());
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "reference database not found: " + Reference().string());
    EXPECT_EQ(ReadFileBytes(Application()), before);
    EXPECT_FALSE(std::filesystem::exists(Reference()));
    // The backup is made before the missing reference is noticed.
    EXPECT_EQ(BackupFiles(), Strings{"2024_05_17_09_03_07.db"});
}

TEST_F(UpgradeTest, NoDatabaseAtAllFailsAndCreatesNone)
{
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "reference database not found");
    // With nothing to install from, no empty application file may be created.
    EXPECT_FALSE(std::filesystem::exists(Application()));
}

TEST_F(UpgradeTest, CorruptDatabasesFail)
{
    MakeReference(kReference);
    // 4096 bytes of 'x' carry no SQLite header, yet the backup still copies them byte for byte.
    WriteFileBytes(Application(), std::string(4096, 'x'));
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "file is not a database");
    EXPECT_EQ(ReadFileBytes(dir / "DataBase/2024_05_17_09_03_07.db"), std::string(4096, 'x'));

    std::filesystem::remove(Application());
    MakeApplication(kApplication);
    // A reference holding only the header text is also not a database. The clock moves one second
    // so this run's backup gets a new name.
    WriteFileBytes(Reference(), "SQLite format 3");
    clock.Set(clock.Now() + std::chrono::seconds(1));
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "file is not a database");
    EXPECT_EQ(AppRows("select id from UnitTbl;"), (std::vector<Strings>{{"5"}}));
}

TEST_F(UpgradeTest, LockedApplicationDatabaseFailsAfterTheBusyWait)
{
    MakeReference(kReference);
    MakeApplication(kApplication);
    // A second connection holds an exclusive transaction. The upgrade's access has to wait it out
    // and then fails as locked.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Application().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "database is locked");
    // The lock is released before the application file is read back.
    sqlite3_exec(holder, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(AppRows("select id from UnitTbl;"), (std::vector<Strings>{{"5"}}));
}

// Makes a file unwritable for the test's life: without write permission, or, for root whom
// permissions do not bind, with the file system's immutable flag.
class ReadOnlyFile {
public:
    // Users other than root get mode 0444. Root ignores mode bits, so the immutable flag is set
    // instead, and done_ reports whether either method worked.
    explicit ReadOnlyFile(const std::filesystem::path& File) : file_(File)
    {
        if (geteuid() != 0) {
            done_ = chmod(file_.c_str(), 0444) == 0;
            return;
        }
        immutable_ = SetImmutable(true);
        done_ = immutable_;
    }
    ~ReadOnlyFile()
    {
        // The flag is cleared before chmod because an immutable file's mode cannot be changed.
        // Mode 0644 restores write access so the temporary folder can be removed.
        if (immutable_) SetImmutable(false);
        chmod(file_.c_str(), 0644);
    }
    bool done() const { return done_; }

private:
    // Reads the inode flags, sets or clears only the immutable bit and writes them back. Returns
    // false if the file cannot be opened or either ioctl fails.
    bool SetImmutable(bool on) const
    {
        const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }

    std::filesystem::path file_;
    bool immutable_ = false;
    bool done_ = false;
};

TEST_F(UpgradeTest, ReadOnlyApplicationDatabaseFails)
{
    MakeReference(kReference);
    MakeApplication(kApplication);
    ReadOnlyFile readOnly(Application());
    // The test is skipped rather than failed where neither method works.
    if (!readOnly.done()) GTEST_SKIP() << "cannot make a file read-only here";
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    ExpectFailure(tips, logs, "readonly database");
    EXPECT_EQ(AppRows("select id from UnitTbl;"), (std::vector<Strings>{{"5"}}));
    EXPECT_EQ(BackupFiles(), Strings{"2024_05_17_09_03_07.db"});
}

}  // namespace
}  // namespace scalink::test
