/*
 * Checks the content step of the upgrade. Tables named in the reference's comma-separated
 * version-table list are emptied in the application database and refilled row by row from the
 * reference, while unlisted tables keep their own data. Each test builds both databases from SQL
 * scripts, runs the upgrade once and reads the application database back. Failures are checked
 * through the shown tips and the last log line.
 */
#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

using Strings = std::vector<std::string>;
using Table = std::vector<Strings>;

TEST_F(UpgradeTest, ListedTablesAreEmptiedAndRefilledFromTheReference)
{
    // The reference's version '2' differs from the application's '1'. Its list names UnitTbl and
    // ImageTbl but not OtherTbl, so only those two tables are refilled.
    MakeReference(R"(
        create table VersionTbl(VersionNo text, VersionTbList text);
        insert into VersionTbl values('2', 'UnitTbl,ImageTbl');
        create table UnitTbl(id INTEGER, name TEXT, rate REAL);
        insert into UnitTbl values(1, 'kg', 1.5), (2, NULL, NULL), (3, '', 0.1);
        create table ImageTbl(id INTEGER, data BLOB, note TEXT);
        insert into ImageTbl values(1, x'00FF0010', 'a'), (2, x'', NULL), (3, NULL, 'c');
        create table OtherTbl(id INTEGER);
        insert into OtherTbl values(42);
    )");
    MakeApplication(R"(
        create table VersionTbl(VersionNo text); insert into VersionTbl values('1');
        create table UnitTbl(id INTEGER, name TEXT, rate REAL);
        insert into UnitTbl values(9, 'old', 9);
        create table ImageTbl(id INTEGER, data BLOB, note TEXT);
        insert into ImageTbl values(9, x'99', 'old');
        create table OtherTbl(id INTEGER);
        insert into OtherTbl values(1);
    )");
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    // A NULL that is not binary arrives as empty text; numbers come back as numbers.
    EXPECT_EQ(AppRows("select quote(id), quote(name), quote(rate) from UnitTbl order by id;"),
              (Table{{"1", "'kg'", "1.5"}, {"2", "''", "''"}, {"3", "''", "0.1"}}));
    // In the blob table a NULL blob stays NULL and an empty blob stays X'', while the NULL note
    // text still becomes an empty string.
    EXPECT_EQ(AppRows("select quote(id), quote(data), quote(note) from ImageTbl order by id;"),
              (Table{{"1", "X'00FF0010'", "'a'"}, {"2", "X''", "''"}, {"3", "NULL", "'c'"}}));
    // OtherTbl is not in the list, so the application's row 1 survives and the reference's 42 is
    // never copied.
    EXPECT_EQ(AppColumn("select id from OtherTbl;"), Strings{"1"});
}

TEST_F(UpgradeTest, AFailureInTheContentStepLeavesWhatWasDoneAndTheBackup)
{
    // The list is worked through in order: UnitTbl is refilled first, then the missing NoSuchTbl
    // stops the step before DeptTbl is reached.
    MakeReference(R"(
        create table VersionTbl(VersionNo text, VersionTbList text);
        insert into VersionTbl values('2', 'UnitTbl,NoSuchTbl,DeptTbl');
        create table UnitTbl(id INTEGER); insert into UnitTbl values(1);
        create table DeptTbl(id INTEGER); insert into DeptTbl values(1);
    )");
    MakeApplication(R"(
        create table UnitTbl(id INTEGER); insert into UnitTbl values(5);
        create table DeptTbl(id INTEGER); insert into DeptTbl values(5);
    )");
    const std::string original = ReadFileBytes(Application());
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    EXPECT_EQ(tips, Strings{"Update database failed"});
    EXPECT_EQ(logs.back(), "Update database failed: no such table: NoSuchTbl (delete from \"NoSuchTbl\";)");
    // The finished table is not rolled back. UnitTbl already holds the reference's row while
    // DeptTbl still has 5.
    EXPECT_EQ(AppColumn("select id from UnitTbl;"), Strings{"1"});
    EXPECT_EQ(AppColumn("select id from DeptTbl;"), Strings{"5"});
    // The backup taken before the content step still holds the untouched application file.
    EXPECT_EQ(ReadFileBytes(dir / "DataBase/2024_05_17_09_03_07.db"), original);
}

TEST_F(UpgradeTest, EmptyEntriesOfTheListAreTablesToo)
{
    // The trailing comma yields a second, empty table name. It is quoted as "" and fails as a
    // table that does not exist.
    MakeReference(R"(
        create table VersionTbl(VersionNo text, VersionTbList text);
        insert into VersionTbl values('2', 'UnitTbl,');
        create table UnitTbl(id INTEGER);
    )");
    MakeApplication("create table UnitTbl(id INTEGER);");
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    EXPECT_EQ(logs.back(), "Update database failed: no such table:  (delete from \"\";)");
}

}  // namespace
}  // namespace scalink::test
