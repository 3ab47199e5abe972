// The type checks of the commodity and note tables and their rebuild.
#include "tools/dbupgrade/database_upgrade.h"
#include "tools/dbupgrade/sql_identifier.h"
#include "tools/dbupgrade/text_case.h"

namespace scalink {

// Reports whether the destination PLUTbl needs rebuilding, which is the case when TareWeight is
// declared FLOAT or LFCode is declared anything other than INTEGER. Names and types are trimmed
// and upper-cased, so " float " counts as FLOAT. The first column that matches decides, and a
// table with no columns gives false.
bool TDatabaseUpgrade::checkChangePluTblTareWeigh()
{
    for (const TZiduan& column : TableInfo(*FDConnection2, "PLUTbl")) {
        const std::string name = UpperAscii(TrimText(column.FName));
        const std::string type = UpperAscii(TrimText(column.FStyle));
        if (name == "TAREWEIGHT" && type == "FLOAT") {
            Log("tareweight是Float");
            return true;
        }
        if (name == "LFCODE" && type != "INTEGER") {
            Log("LFCode不是INTEGER");
            return true;
        }
    }
    return false;
}

bool TDatabaseUpgrade::checkNotePlu(const std::string& getString)
{
    for (const TZiduan& column : TableInfo(*FDConnection2, getString)) {
        // The comparison is exact after folding, so LFCode declared INTEGER also differs from INT
        // and returns true.
        if (UpperAscii(TrimText(column.FName)) == "LFCODE" && UpperAscii(TrimText(column.FStyle)) != "INT") {
            Log("NoteTBL中LFCode 不是INT");
            return true;
        }
    }
    return false;
}

// Rebuilds PluTbl in the destination under the reference definition. A new work table is created
// and filled, the old table is renamed away, and the work table takes its name. Any exception is
// logged and gives false, while steps that already ran stay done.
bool TDatabaseUpgrade::changePlu(const std::string& PluTbl, const std::string& PLUTbl_Temp,
                                 const std::string& PLUTbl_Old)
{
    Log("changePlu start");
    bool done = false;
    try {
        // getDestTBList is the destination table list that was read earlier, and it is not
        // refreshed by these drops.
        if (checkExist(getDestTBList, PLUTbl_Old))
            FDConnection2->Exec("DROP TABLE " + QuoteIdentifier(PLUTbl_Old) + ";");
        if (checkExist(getDestTBList, PLUTbl_Temp))
            FDConnection2->Exec("DROP TABLE " + QuoteIdentifier(PLUTbl_Temp) + ";");

        // The reference definition from its column list on, under the work table's name.
        const std::string definition = ReferenceTableSql(PluTbl);
        // Everything from the first parenthesis on is kept. For example, CREATE TABLE PLUTbl (a
        // INT) becomes "(a INT)" behind the work table's quoted name.
        const size_t columnList = definition.find('(');
        if (columnList == std::string::npos) throw TSqliteError("no column list in: " + definition);
        FDConnection2->Exec("Create table " + QuoteIdentifier(PLUTbl_Temp) + definition.substr(columnList));

        std::vector<std::string> names;
        // The column names come from the reference table but are selected from the destination's
        // PluTbl, so each of them must already exist there.
        for (const TZiduan& column : TableInfo(*FDConnection1, PluTbl)) names.push_back(column.FName);
        const std::string columns = QuoteIdentifierList(names);
        // REPLACE lets a later source row overwrite an earlier one that conflicts on a unique key
        // instead of failing.
        FDConnection2->Exec("REPLACE INTO " + QuoteIdentifier(PLUTbl_Temp) + " (" + columns + ") SELECT " +
                            columns + " FROM " + QuoteIdentifier(PluTbl) + ";");
        // The original is renamed away first so that its name is free for the work table.
        FDConnection2->Exec("alter Table " + QuoteIdentifier(PluTbl) + " Rename to " +
                            QuoteIdentifier(PLUTbl_Old) + ";");
        FDConnection2->Exec("alter Table " + QuoteIdentifier(PLUTbl_Temp) + " Rename to " +
                            QuoteIdentifier(PluTbl) + ";");
        done = true;
    } catch (const std::exception& error) {
        Log("changePlu failed: " + std::string(error.what()));
    }
    Log("changePlu end");
    return done;
}

}  // namespace scalink
