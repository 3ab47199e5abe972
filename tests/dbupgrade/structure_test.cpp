/*
 * Tests the structure step, which makes the application database hold every table and column of
 * the reference. Missing columns are appended with the reference's declared type, missing tables
 * are created from the reference's own SQL, and columns that only the application has are kept
 * with their data. Table names are matched without regard to letter case but column names are not,
 * and odd names must stay quoted names in every statement.
 */
#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(UpgradeTest, MissingTablesAndColumnsAreAddedAndExtraColumnsKept)
{
    MakeReference(R"(
        create table VersionTbl(VersionNo text, VersionTbList text);
        insert into VersionTbl values('2', '');
        create table PLUTbl(LFCode INTEGER, Name varchar(40), Price NUMERIC(10,2), Photo BLOB);
        create table DeptTbl(id INTEGER primary key, name text not null default 'x');
        create index DeptName on DeptTbl(name);
        create view DeptView as select * from DeptTbl;
    )");
    MakeApplication(R"(
        create table VersionTbl(VersionNo text); insert into VersionTbl values('1');
        create table PLUTbl(LFCode INTEGER, Name varchar(40), Mine text);
        insert into PLUTbl values(7, 'pear', 'kept');
    )");
    EXPECT_EQ(Run(), TUpgradeResult::Updated);
    // After the standard upgrade lines only the success line follows, since no rebuild applies and
    // the empty list refills nothing.
    Strings expectedLog = UpgradeLogPrefix();
    expectedLog.push_back("Update database successful");
    EXPECT_EQ(logs, expectedLog);

    EXPECT_EQ(AppColumns("PLUTbl"), (Strings{"LFCode INTEGER", "Name varchar(40)", "Mine TEXT",
                                             "Price NUMERIC(10,2)", "Photo BLOB"}));
    // The existing row keeps its values, and the added Price column is NULL for it.
    EXPECT_EQ(AppRows("select LFCode, Name, Mine, quote(Price) from PLUTbl;"),
              (std::vector<Strings>{{"7", "pear", "kept", "NULL"}}));
    // The new table carries the reference's own definition; its index and the view are not copied.
    EXPECT_EQ(AppColumn("select sql from sqlite_master where name = 'DeptTbl';"),
              Column(Reference(), "select sql from sqlite_master where name = 'DeptTbl';"));
    EXPECT_TRUE(AppColumn("select name from sqlite_master where name in ('DeptName', 'DeptView');").empty());
}

TEST_F(UpgradeTest, TableNamesIgnoreLetterCaseButColumnNamesDoNot)
{
    // plutbl matches PLUTbl but lfcode does not match LFCode, so the step tries to add LFCode.
    // SQLite compares column names without case and rejects it as a duplicate.
    MakeReference("create table PLUTbl(LFCode INTEGER, Name text);");
    MakeApplication("create table plutbl(lfcode INTEGER, Name text);");
    EXPECT_EQ(Run(), TUpgradeResult::Failed);
    EXPECT_EQ(tips, Strings{"Update database failed"});
    EXPECT_EQ(
        logs.back(),
        "Update database failed: duplicate column name: LFCode (alter Table \"PLUTbl\" add column \"LFCode\" "
        "INTEGER;)");
    // The failed alter leaves the application's table as it was.
    EXPECT_EQ(AppColumns("plutbl"), (Strings{"lfcode INTEGER", "Name TEXT"}));
}

TEST_F(UpgradeTest, OddlyNamedTablesAndColumnsStayNames)
{
    // Names with quotes, semicolons, brackets and blanks, and a table called like a column of
    // sqlite_master: none of them may break or change a statement.
    MakeReference(R"(
        create table VersionTbl(VersionNo text, VersionTbList text);
        insert into VersionTbl values('2', 'we"ird;drop table Keep;--,sql');
        create table "we""ird;drop table Keep;--"("col ""q""" TEXT, "a;b" INTEGER, "x]y" BLOB);
        insert into "we""ird;drop table Keep;--" values('v1', 1, x'0102'), ('v2', 2, NULL);
        create table "sql"("name" text, "tbl_name" text);
        insert into "sql" values('n', 't');
        create table "[bracket]"("select" text);
        create table Keep(x);
    )");
    // Keep has one row here. Its count afterwards shows that no part of a name was ever run as
    // SQL.
    MakeApplication(R"(
        create table VersionTbl(VersionNo text); insert into VersionTbl values('1');
        create table Keep(x); insert into Keep values(1);
        create table "we""ird;drop table Keep;--"("col ""q""" TEXT);
        insert into "we""ird;drop table Keep;--" values('old');
    )");
    // The list splits at its comma into the odd name and sql, so both are refilled. The odd table
    // gains two columns, and sql and [bracket] are created from the reference.
    EXPECT_EQ(Run(), TUpgradeResult::Updated) << logs.back();
    EXPECT_EQ(AppColumns("we\"ird;drop table Keep;--"),
              (Strings{"col \"q\" TEXT", "a;b INTEGER", "x]y BLOB"}));
    EXPECT_EQ(
        AppRows("select \"col \"\"q\"\"\", \"a;b\", hex(\"x]y\") from \"we\"\"ird;drop table Keep;--\";"),
        (std::vector<Strings>{{"v1", "1", "0102"}, {"v2", "2", ""}}));
    // A table named like a column of sqlite_master is created and refilled as an ordinary table.
    EXPECT_EQ(AppRows("select * from \"sql\";"), (std::vector<Strings>{{"n", "t"}}));
    EXPECT_EQ(AppColumns("[bracket]"), Strings{"select TEXT"});
    EXPECT_EQ(AppColumn("select count(*) from Keep;"), Strings{"1"});
}

}  // namespace
}  // namespace scalink::test
