/*
 * Tests how the upgrade picks its path from the two databases in the DataBase folder. When the
 * application database is absent, the reference is installed as a copy. Otherwise the application
 * file is backed up and the version numbers are compared to decide whether the structure and
 * content steps run. The expected log sequences pin the order of those decisions. Backups are
 * named after the fixture clock's second, so a test that needs a second backup moves the clock
 * forward.
 */
#include "support/temp_dir.h"
#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

using Strings = std::vector<std::string>;

// The reference has version '2' and an empty table list, so no table contents are refilled.
// DeptTbl exists only here and shows whether the structure step ran.
const char kReference[] = R"(
    create table VersionTbl(VersionNo text, VersionTbList text);
    insert into VersionTbl values('2', '');
    create table PLUTbl(LFCode INTEGER, Name text);
    create table DeptTbl(id INTEGER, name text);
)";

TEST_F(UpgradeTest, WithoutApplicationDatabaseTheReferenceIsInstalled)
{
    MakeReference(kReference);
    EXPECT_EQ(Run(), TUpgradeResult::Installed);
    EXPECT_EQ(tips, Strings{"Database installed successfully"});
    EXPECT_EQ(logs, (Strings{"DataBase not exist and NewDatabase is exists", "直接复制"}));
    EXPECT_EQ(ReadFileBytes(Application()), ReadFileBytes(Reference()));
    // An install is a plain copy, so no backup is taken.
    EXPECT_TRUE(BackupFiles().empty());
}

TEST_F(UpgradeTest, EqualVersionsChangeNothingButTheBackupIsMade)
{
    MakeReference(kReference);
    // Same version number but a different PLUTbl. Equal versions skip the structure step, so the
    // extra Old column stays and nothing is added.
    MakeApplication(
        "create table VersionTbl(VersionNo text); insert into VersionTbl values('2');"
        "create table PLUTbl(LFCode int, Name text, Old text);");
    const std::string before = ReadFileBytes(Application());
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    EXPECT_EQ(tips, Strings{"Update database successful"});
    EXPECT_EQ(logs, (Strings{"备份数据库文件", "NewDatabase存在VersionTbl", "Database存在VersionTbl",
                             "新旧版本号相同", "Update database successful"}));
    EXPECT_EQ(ReadFileBytes(Application()), before);
    EXPECT_EQ(BackupFiles(), Strings{"2024_05_17_09_03_07.db"});
    // The backup is a byte-for-byte copy of the application file as it was before the version
    // check.
    EXPECT_EQ(ReadFileBytes(dir / "DataBase/2024_05_17_09_03_07.db"), before);
}

TEST_F(UpgradeTest, VersionCases)
{
    // created tells whether DeptTbl ends up in the application database, which shows whether the
    // structure step ran.
    struct Case {
        const char* name;
        const char* reference;
        const char* application;
        bool created;  // DeptTbl created by the structure step
        Strings logs;
    };
    // A missing version table on either side forces the structure and content steps, and the logs
    // show which version tables were found. Two version tables with no rows count as equal, and
    // the lookup of VersionTbl ignores letter case.
    const Case cases[] = {
        {"application without VersionTbl",
         kReference,
         "create table PLUTbl(LFCode INTEGER, Name text);",
         true,
         {"备份数据库文件", "NewDatabase存在VersionTbl", "新旧版本号不相同", "修改数据结构", "导入数据",
          "Update database successful"}},
        {"reference without VersionTbl",
         "create table DeptTbl(id INTEGER, name text);",
         "create table VersionTbl(VersionNo text); insert into VersionTbl values('2');",
         true,
         {"备份数据库文件", "修改数据结构", "导入数据", "Update database successful"}},
        {"empty version tables count as equal",
         "create table VersionTbl(VersionNo text, VersionTbList text);"
         "create table DeptTbl(id INTEGER);",
         "create table VersionTbl(VersionNo text);",
         false,
         {"备份数据库文件", "NewDatabase存在VersionTbl", "Database存在VersionTbl", "新旧版本号相同",
          "Update database successful"}},
        {"version table names ignore letter case",
         kReference,
         "create table VERSIONTBL(VersionNo text); insert into VERSIONTBL values('2');",
         false,
         {"备份数据库文件", "NewDatabase存在VersionTbl", "Database存在VersionTbl", "新旧版本号相同",
          "Update database successful"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder so databases and backup names do not collide. The shared
        // log list is cleared so each case's sequence is compared alone.
        TempDir caseDir;
        MakeDatabase(caseDir / "DataBase/NewDatabase.db", c.reference);
        MakeDatabase(caseDir / "DataBase/Database.db", c.application);
        TUpgradeOptions options = Options();
        options.Dir = caseDir.path();
        logs.clear();
        EXPECT_EQ(TDatabaseUpgrade(options).Run(), TUpgradeResult::Updated) << c.name;
        EXPECT_EQ(logs, c.logs) << c.name;
        const Strings tables = Column(caseDir / "DataBase/Database.db",
                                      "select name from sqlite_master where name = 'DeptTbl';");
        EXPECT_EQ(tables.size(), c.created ? 1u : 0u) << c.name;
    }
}

TEST_F(UpgradeTest, AVersionTableWithoutItsColumnFails)
{
    // The reference's version table lacks the VersionNo column, so reading its version fails the
    // run.
    MakeReference("create table VersionTbl(Version text); insert into VersionTbl values('2');");
    MakeApplication("create table VersionTbl(VersionNo text); insert into VersionTbl values('1');");
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    EXPECT_EQ(tips, Strings{"Update database failed"});
    EXPECT_NE(logs.back().find("no column VersionNo"), std::string::npos) << logs.back();
}

TEST_F(UpgradeTest, TwoRunsInOneSecondMakeOneBackup)
{
    MakeReference(kReference);
    MakeApplication("create table PLUTbl(LFCode INTEGER, Name text);");
    const std::string original = ReadFileBytes(Application());
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    // The second run in the same second finds the backup name taken. The copy refuses to
    // overwrite, a log line records that no backup copy was made, and the upgrade still succeeds.
    EXPECT_EQ(logs.at(1), "Backup copy not made: " + (dir / "DataBase/2024_05_17_09_03_07.db").string());
    EXPECT_EQ(BackupFiles(), Strings{"2024_05_17_09_03_07.db"});
    EXPECT_EQ(ReadFileBytes(dir / "DataBase/2024_05_17_09_03_07.db"), original);

    // Advancing the clock by one second gives a new backup name, so the third run adds a second
    // file.
    clock.Set(clock.Now() + std::chrono::seconds(1));
    Run();
    EXPECT_EQ(BackupFiles(), (Strings{"2024_05_17_09_03_07.db", "2024_05_17_09_03_08.db"}));
}

}  // namespace
}  // namespace scalink::test
