/*
 * Tests the rebuild of PLUTbl and of the note tables when their key or tare column has an outdated
 * type. A rebuild renames the application's table with an Old suffix, creates it again from the
 * reference and copies the rows across, logged between changePlu start and changePlu end. A failed
 * rebuild is logged and the upgrade goes on. Cases that loop run in their own folders, so
 * databases and backup names do not interfere.
 */
#include "support/temp_dir.h"
#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

using Strings = std::vector<std::string>;
using Table = std::vector<Strings>;

// LFCode is an INTEGER primary key in the reference, so a rebuilt PLUTbl reports pk 1 for it.
const char kReferencePlu[] = R"(
    create table VersionTbl(VersionNo text, VersionTbList text);
    insert into VersionTbl values('2', '');
    create table PLUTbl(LFCode INTEGER primary key, Name TEXT, TareWeight REAL);
)";

TEST_F(UpgradeTest, PluTableRebuiltForOutdatedKeyOrTareTypes)
{
    struct Case {
        const char* application;
        bool rebuilt;
        const char* reason;
    };
    // A rebuild follows from LFCode typed other than INTEGER, or from TareWeight typed Float in
    // any letter case and with blanks around it. Lower-case integer and DOUBLE pass. When both
    // apply, as in the third case, the Float reason is logged.
    const Case cases[] = {
        {"create table PLUTbl(LFCode int, Name TEXT, TareWeight REAL);", true, "LFCode不是INTEGER"},
        {"create table PLUTbl(LFCode INTEGER, Name TEXT, TareWeight float);", true, "tareweight是Float"},
        {"create table PLUTbl(TareWeight  Float , Name TEXT, LFCode int);", true, "tareweight是Float"},
        {"create table PLUTbl(LFCode integer, Name TEXT, TareWeight REAL);", false, ""},
        {"create table PLUTbl(LFCode INTEGER, Name TEXT, TareWeight DOUBLE);", false, ""},
    };
    for (const Case& c : cases) {
        TempDir caseDir;
        MakeDatabase(caseDir / "DataBase/NewDatabase.db", kReferencePlu);
        const std::filesystem::path app = caseDir / "DataBase/Database.db";
        MakeDatabase(app, std::string(c.application) +
                              "insert into PLUTbl(LFCode, Name, TareWeight) values(3, 'a', 0.5), (4, 'b', 1);"
                              "create table VersionTbl(VersionNo text); insert into VersionTbl values('1');");
        // Column names and types before the upgrade, to compare with the renamed Old table.
        const Table before = Rows(app, "select name, type from pragma_table_info('PLUTbl');");
        TUpgradeOptions options = Options();
        options.Dir = caseDir.path();
        logs.clear();
        ASSERT_EQ(TDatabaseUpgrade(options).Run(), TUpgradeResult::Updated) << c.application;

        Strings expected = UpgradeLogPrefix();
        // A rebuild adds its reason and the two changePlu lines between the standard lines and the
        // success line.
        if (c.rebuilt) expected.insert(expected.end(), {c.reason, "changePlu start", "changePlu end"});
        expected.push_back("Update database successful");
        EXPECT_EQ(logs, expected) << c.application;
        const Table old = Rows(app, "select name, type from pragma_table_info('PLUTblOld');");
        if (c.rebuilt) {
            EXPECT_EQ(old, before) << c.application;
            EXPECT_EQ(
                Rows(app, "select name, type, pk from pragma_table_info('PLUTbl');"),
                (Table{{"LFCode", "INTEGER", "1"}, {"Name", "TEXT", "0"}, {"TareWeight", "REAL", "0"}}));
            // Every row moves across: the new table equals the Old table, and both hold the two
            // inserted rows.
            EXPECT_EQ(Rows(app, "select LFCode, Name, TareWeight from PLUTblOld order by LFCode;"),
                      Rows(app, "select LFCode, Name, TareWeight from PLUTbl order by LFCode;"));
            EXPECT_EQ(Column(app, "select count(*) from PLUTbl;"), Strings{"2"});
        } else {
            EXPECT_TRUE(old.empty()) << c.application;
        }
    }
}

TEST_F(UpgradeTest, NoteTablesRebuiltUnlessTheirKeyIsInt)
{
    // Neither database has a VersionTbl, so the structure and content steps both run before the
    // rebuild checks.
    MakeReference(R"(
        create table Note1Tbl(LFCode INT, Note TEXT);
        create table Note2Tbl(LFCode INT, Note TEXT);
        create table Note3Tbl(LFCode INT, Note TEXT);
    )");
    // Note1Tbl's INTEGER key triggers a rebuild. Note2Tbl's int key already matches and Note3Tbl
    // has no LFCode, so both are left alone and only one reason is logged.
    MakeApplication(R"(
        create table Note1Tbl(LFCode INTEGER, Note TEXT); insert into Note1Tbl values(1, 'one');
        create table Note2Tbl(LFCode int, Note TEXT);
        create table Note3Tbl(Note TEXT);
    )");
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    EXPECT_EQ(logs, (Strings{"备份数据库文件", "修改数据结构", "导入数据", "NoteTBL中LFCode 不是INT",
                             "changePlu start", "changePlu end", "Update database successful"}));
    EXPECT_EQ(AppColumns("Note1Tbl"), (Strings{"LFCode INT", "Note TEXT"}));
    // The row survives the retyping of LFCode from INTEGER to INT.
    EXPECT_EQ(AppRows("select * from Note1Tbl;"), (Table{{"1", "one"}}));
    EXPECT_EQ(AppColumns("Note1TblOld"), (Strings{"LFCode INTEGER", "Note TEXT"}));
    EXPECT_EQ(AppColumn("select name from sqlite_master where name like 'Note%Old';"),
              Strings{"Note1TblOld"});
}

TEST_F(UpgradeTest, ASecondRebuildDropsThePreviousOldTable)
{
    // The reference's version is raised to '3' while the application starts at '1'.
    MakeReference(std::string(kReferencePlu) + "update VersionTbl set VersionNo = '3';");
    MakeApplication(R"(
        create table VersionTbl(VersionNo text); insert into VersionTbl values('1');
        create table PLUTbl(LFCode int, Name TEXT, TareWeight REAL); insert into PLUTbl values(1, 'first', 0);
    )");
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    // Back to an outdated table, as an older application would leave it.
    MakeDatabase(Application(), R"(
        drop table PLUTbl;
        create table PLUTbl(LFCode int, Name TEXT, TareWeight REAL); insert into PLUTbl values(2, 'second', 0);
    )");
    clock.Set(clock.Now() + std::chrono::seconds(1));
    EXPECT_EQ(Run(), TUpgradeResult::Updated) << logs.back();
    // The first run's PLUTblOld has been replaced: it now holds only the second row, and just two
    // tables named like PLUTbl remain.
    EXPECT_EQ(AppRows("select LFCode, Name from PLUTblOld;"), (Table{{"2", "second"}}));
    EXPECT_EQ(AppRows("select LFCode, Name from PLUTbl;"), (Table{{"2", "second"}}));
    EXPECT_EQ(AppColumn("select count(*) from sqlite_master where name like 'PLUTbl%';"), Strings{"2"});
}

TEST_F(UpgradeTest, AFailedRebuildIsLoggedAndTheUpgradeGoesOn)
{
    // The reference has no PLUTbl to rebuild from; the note table after it is still rebuilt.
    MakeReference("create table Note1Tbl(LFCode INT, Note TEXT);");
    // The application's int key starts a PLUTbl rebuild that finds no definition in the reference,
    // and Note1Tbl's INTEGER key starts a second rebuild.
    MakeApplication(R"(
        create table PLUTbl(LFCode int); insert into PLUTbl values(1);
        create table Note1Tbl(LFCode INTEGER, Note TEXT);
    )");
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    EXPECT_EQ(logs,
              (Strings{"备份数据库文件", "修改数据结构", "导入数据", "LFCode不是INTEGER", "changePlu start",
                       "changePlu failed: no definition of table PLUTbl in the reference database",
                       "changePlu end", "NoteTBL中LFCode 不是INT", "changePlu start", "changePlu end",
                       "Update database successful"}));
    // The failed rebuild leaves PLUTbl and its row in place.
    EXPECT_EQ(AppRows("select * from PLUTbl;"), (Table{{"1"}}));
    // Note1Tbl is still retyped to INT after the earlier failure.
    EXPECT_EQ(AppColumns("Note1Tbl"), (Strings{"LFCode INT", "Note TEXT"}));
}

}  // namespace
}  // namespace scalink::test
