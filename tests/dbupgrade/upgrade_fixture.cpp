/*
 * Helpers for UpgradeTest that read the application database, list the files beside it and run one
 * upgrade against the temporary folder. Options points the upgrade at that folder and the manual
 * clock, with no pause and a short busy time-out. Its log and tip callbacks append to the
 * fixture's vectors, so they capture this and must not outlive the fixture.
 */
#include "upgrade_fixture.h"

namespace scalink::test {

std::vector<std::string> UpgradeTest::AppColumns(const std::string& Table) const
{
    std::vector<std::string> columns;
    for (const auto& row : AppRows("select name, type from pragma_table_info('" + Table + "');")) {
        columns.push_back(row[0] + " " + row[1]);
    }
    return columns;
}

std::vector<std::string> UpgradeTest::BackupFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "DataBase")) {
        const std::string name = entry.path().filename().string();
        // The two working databases are left out, so only the other files in the folder are
        // listed; sorting makes the list comparable with a fixed expectation.
        if (name != "Database.db" && name != "NewDatabase.db") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TUpgradeOptions UpgradeTest::Options()
{
    TUpgradeOptions options;
    options.Dir = dir.path();
    options.Clock = clock.Function();
    options.Pause = std::chrono::milliseconds(0);
    options.BusyTimeoutMs = 50;
    options.Log = [this](const std::string& Message) { logs.push_back(Message); };
    options.SetTip = [this](const std::string& Text) { tips.push_back(Text); };
    return options;
}

TUpgradeResult UpgradeTest::Run()
{
    // Cleared first so that the vectors hold only this run's messages.
    logs.clear();
    tips.clear();
    return TDatabaseUpgrade(Options()).Run();
}

std::vector<std::string> UpgradeLogPrefix()
{
    return {"备份数据库文件",         "NewDatabase存在VersionTbl",
            "Database存在VersionTbl", "新旧版本号不相同",
            "修改数据结构",           "导入数据"};
}

}  // namespace scalink::test
