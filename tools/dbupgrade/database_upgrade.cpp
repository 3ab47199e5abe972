/*
 * Runs the Vellumark upgrade. Run first tries to install the reference database; when that does
 * not happen, it backs the application database up, opens both databases and upgrades. The upgrade
 * compares VersionTbl, adds missing tables and columns, reloads the listed tables, and rebuilds
 * PLUTbl and Note1Tbl to Note4Tbl where a column type is outdated. Any exception ends the upgrade
 * as Failed, and both connections are released before Run returns either way.
 */
#include "tools/dbupgrade/database_upgrade.h"

#include <thread>

#include "tools/dbupgrade/file_copy.h"
#include "tools/dbupgrade/sql_identifier.h"
#include "tools/dbupgrade/sqlite_statement.h"
#include "tools/dbupgrade/text_case.h"

namespace scalink {

namespace {

// "a,,b" -> a, "", b: empty entries and blanks stay. An empty text names no table.
std::vector<std::string> SplitAtCommas(const std::string& Text)
{
    std::vector<std::string> parts;
    // An empty VersionTbList gives no tables rather than one empty name.
    if (Text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = Text.find(',', start);
        // On the last entry comma is npos, and npos - start still reaches the end of the text.
        parts.push_back(Text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// yyyy_mm_dd_HH_MM_SS: the log file time without its milliseconds.
std::string BackupTimeText(TLogTime Time)
{
    // The first 19 characters hold the date and the time to the second.
    return FormatLogFileTime(Time).substr(0, 19);
}

}  // namespace

TDatabaseUpgrade::TDatabaseUpgrade(TUpgradeOptions Options) : FOptions(std::move(Options)) {}

TDatabaseUpgrade::~TDatabaseUpgrade() = default;

void TDatabaseUpgrade::Log(const std::string& Message) const
{
    if (FOptions.Log) FOptions.Log(Message);
}

void TDatabaseUpgrade::SetTip(const std::string& Text) const
{
    if (FOptions.SetTip) FOptions.SetTip(Text);
}

TUpgradeResult TDatabaseUpgrade::Run()
{
    getDir = FOptions.Dir;
    // An installed database needs no backup and no upgrade.
    if (readDBDir()) return TUpgradeResult::Installed;
    copyDatabaseName();
    TUpgradeResult result = TUpgradeResult::Updated;
    try {
        LinkToCon();
        readDBToList();
        SetTip(kTipUpdated);
        Log(kTipUpdated);
    } catch (const std::exception& error) {
        SetTip(kTipFailed);
        Log(std::string(kTipFailed) + ": " + error.what());
        result = TUpgradeResult::Failed;
    }
    FDConnection1.reset();
    FDConnection2.reset();
    return result;
}

bool TDatabaseUpgrade::readDBDir()
{
    getSourDir = getDir / "DataBase" / "NewDatabase.db";
    getDestDir = getDir / "DataBase" / "Database.db";
    std::error_code ec;
    // Installs only when the application database is missing and the reference one is present;
    // every other case goes on to the upgrade.
    if (std::filesystem::exists(getDestDir, ec) || !std::filesystem::exists(getSourDir, ec)) return false;
    const bool copied = CopyFileNoOverwrite(getSourDir, getDestDir);
    Log("DataBase not exist and NewDatabase is exists");
    // A failed copy also falls through to the upgrade path.
    if (!copied) return false;
    SetTip(kTipInstalled);
    Log("直接复制");
    return true;
}

void TDatabaseUpgrade::copyDatabaseName()
{
    // The backup is named after the clock's time to the second, so a second run within the same
    // second finds the name taken and makes no copy.
    const std::filesystem::path backup = getDir / "DataBase" / (BackupTimeText(FOptions.Clock()) + ".db");
    const bool copied = CopyFileNoOverwrite(getDestDir, backup);
    Log("备份数据库文件");
    if (!copied) Log("Backup copy not made: " + backup.string());
}

void TDatabaseUpgrade::LinkToCon()
{
    std::error_code ec;
    // Opening never creates a file, so a missing reference database cannot turn into an empty one.
    if (!std::filesystem::is_regular_file(getSourDir, ec)) {
        throw TSqliteError("reference database not found: " + getSourDir.string());
    }
    // The reference database opens read only and the application one writable; both wait up to the
    // configured busy timeout.
    FDConnection1 = std::make_unique<TSqliteDatabase>(getSourDir, true, FOptions.BusyTimeoutMs);
    FDConnection2 = std::make_unique<TSqliteDatabase>(getDestDir, false, FOptions.BusyTimeoutMs);
}

void TDatabaseUpgrade::readDBToList()
{
    getsourTBList = FDConnection1->TableNames();
    getDestTBList = FDConnection2->TableNames();
    // Equal versions end the upgrade before any change is made.
    if (checkVersionTable()) return;
    // vellumark runs before MoveData, so tables that were missing exist by the time they are
    // reloaded.
    vellumark();
    MoveData();
    if (checkChangePluTblTareWeigh()) changePlu("PLUTbl", "PLUTblTemp", "PLUTblOld");
    std::this_thread::sleep_for(FOptions.Pause);
    // Note1Tbl to Note4Tbl are checked and rebuilt one at a time.
    for (int n = 1; n <= 4; ++n) {
        const std::string table = "Note" + std::to_string(n) + "Tbl";
        if (checkNotePlu(table)) changePlu(table, table + "Temp", table + "Old");
    }
}

bool TDatabaseUpgrade::checkVersionTable()
{
    // Cleared first, so a repeated call does not add the tables twice, and equal versions leave it
    // empty.
    ImportTblArr.clear();
    if (!checkExist(getsourTBList, "VersionTbl")) return false;
    Log("NewDatabase存在VersionTbl");
    // Without VersionTbl in the application database, the versions count as different.
    if (checkExist(getDestTBList, "VersionTbl")) {
        Log("Database存在VersionTbl");
        const std::string newVersion = FirstRowText(*FDConnection1, "VersionTbl", "VersionNo");
        const std::string oldVersion = FirstRowText(*FDConnection2, "VersionTbl", "VersionNo");
        if (newVersion == oldVersion) {
            Log("新旧版本号相同");
            return true;
        }
    }
    Log("新旧版本号不相同");
    // A VersionTbList of "PLUTbl,DeptTbl" fills ImportTblArr with those two names.
    TableToImportData = SplitAtCommas(FirstRowText(*FDConnection1, "VersionTbl", "VersionTbList"));
    for (const std::string& table : TableToImportData) ImportTblArr.push_back({table});
    return false;
}

std::string TDatabaseUpgrade::FirstRowText(TSqliteDatabase& Database, const std::string& Table,
                                           const std::string& Column)
{
    TSqliteStatement query = Database.Prepare("select * from " + QuoteIdentifier(Table) + ";");
    const int index = query.ColumnIndex(Column);
    // The column's text in the first row; empty when the table has no rows.
    return query.Step() ? query.ColumnText(index) : std::string();
}

bool TDatabaseUpgrade::checkExist(const std::vector<std::string>& getList, const std::string& getStr)
{
    for (const std::string& name : getList) {
        // "versiontbl" matches "VersionTbl" here, unlike in checkZiduanExist.
        if (SameTextAscii(name, getStr)) return true;
    }
    return false;
}

bool TDatabaseUpgrade::checkZiduanExist(const ziduan& getArr, const std::string& getStr)
{
    for (const TZiduan& column : getArr) {
        if (column.FName == getStr) return true;
    }
    return false;
}

}  // namespace scalink
