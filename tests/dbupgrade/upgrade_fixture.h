// A folder with DataBase/NewDatabase.db and DataBase/Database.db made by the test, and one Vellumark
// run against it with its label texts and log messages collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqlite_files.h"
#include "support/manual_log_clock.h"
#include "support/temp_dir.h"
#include "tools/dbupgrade/database_upgrade.h"

namespace scalink::test {

class UpgradeTest : public ::testing::Test {
protected:
    std::filesystem::path Reference() const { return dir / "DataBase/NewDatabase.db"; }
    std::filesystem::path Application() const { return dir / "DataBase/Database.db"; }
    void MakeReference(const std::string& Script) { MakeDatabase(Reference(), Script); }
    void MakeApplication(const std::string& Script) { MakeDatabase(Application(), Script); }
    std::vector<std::vector<std::string>> AppRows(const std::string& Query) const
    {
        return Rows(Application(), Query);
    }
    std::vector<std::string> AppColumn(const std::string& Query) const
    {
        return Column(Application(), Query);
    }
    // Declared type of each column, "name type".
    std::vector<std::string> AppColumns(const std::string& Table) const;
    std::vector<std::string> BackupFiles() const;

    TUpgradeOptions Options();
    TUpgradeResult Run();

    TempDir dir;
    ManualLogClock clock{At(std::chrono::year{2024} / 5 / 17,
                            std::chrono::hours{9} + std::chrono::minutes{3} + std::chrono::seconds{7})};
    std::vector<std::string> logs;
    std::vector<std::string> tips;
};

// The log of an upgrade that goes through every step up to the content.
std::vector<std::string> UpgradeLogPrefix();

}  // namespace scalink::test
