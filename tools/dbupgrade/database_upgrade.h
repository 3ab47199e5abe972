// TDatabaseUpgrade: the whole Vellumark run without its window. It installs the reference database
// when the application has none; otherwise it backs the application database up and brings its
// structure and reference content up to the reference database.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/dbupgrade/sqlite_database.h"
#include "tools/dbupgrade/upgrade_options.h"

namespace scalink {

// One column as PRAGMA table_info reports it.
struct TZiduan {
    std::string FName;
    std::string FStyle;  // declared type
};
using ziduan = std::vector<TZiduan>;

struct TCheckTbImg {
    std::string Name;
};
using CheckTbImg = std::vector<TCheckTbImg>;

class TDatabaseUpgrade {
public:
    explicit TDatabaseUpgrade(TUpgradeOptions Options);
    ~TDatabaseUpgrade();

    // Install, or backup and upgrade; the label texts and log messages go to the options' sinks.
    TUpgradeResult Run();

    // Computes the paths and installs the reference database when there is no application
    // database; true when it did.
    bool readDBDir();
    // The dated backup copy of the application database; never overwrites, failures are ignored.
    void copyDatabaseName();
    // Opens the reference database (read only) and the application database.
    void LinkToCon();
    // The upgrade; throws on the first failed statement outside a rebuild.
    void readDBToList();
    // Compares the versions; true when nothing is to be done. Fills ImportTblArr otherwise.
    bool checkVersionTable();
    // Adds missing tables and columns.
    void vellumark();
    // Replaces the content of the tables in ImportTblArr with the reference content.
    void MoveData();
    // True when PLUTbl's LFCode or TareWeight column has an outdated type.
    bool checkChangePluTblTareWeigh();
    // True when the note table's LFCode column has an outdated type.
    bool checkNotePlu(const std::string& getString);
    // Rebuilds PluTbl with the reference definition, keeping the old table as PLUTbl_Old; failures
    // are logged and answer false.
    bool changePlu(const std::string& PluTbl, const std::string& PLUTbl_Temp, const std::string& PLUTbl_Old);

    // Whether the list holds the name, ignoring ASCII letter case.
    static bool checkExist(const std::vector<std::string>& getList, const std::string& getStr);
    // Whether the columns hold that name exactly (letter case counts).
    static bool checkZiduanExist(const ziduan& getArr, const std::string& getStr);

    std::filesystem::path getSourDir;  // reference database
    std::filesystem::path getDestDir;  // application database
    std::filesystem::path getDir;      // folder holding DataBase/
    std::vector<std::string> getsourTBList;
    std::vector<std::string> getDestTBList;
    ziduan getZiduan1;
    ziduan getZiduan2;
    std::vector<std::string> TableToImportData;
    CheckTbImg ImportTblArr;

private:
    void Log(const std::string& Message) const;
    void SetTip(const std::string& Text) const;
    ziduan TableInfo(TSqliteDatabase& Database, const std::string& Table);
    std::string ReferenceTableSql(const std::string& Table);
    std::string FirstRowText(TSqliteDatabase& Database, const std::string& Table, const std::string& Column);

    TUpgradeOptions FOptions;
    std::unique_ptr<TSqliteDatabase> FDConnection1;  // reference database
    std::unique_ptr<TSqliteDatabase> FDConnection2;  // application database
};

}  // namespace scalink
