// The structure and content steps of TDatabaseUpgrade.
#include "tools/dbupgrade/database_upgrade.h"
#include "tools/dbupgrade/sql_identifier.h"
#include "tools/dbupgrade/sqlite_statement.h"
#include "tools/dbupgrade/text_case.h"

namespace scalink {

namespace {

// Columns whose values are copied as binary large objects rather than as text.
bool IsBinaryType(const std::string& DeclType)
{
    // The declared type matches by substring with ASCII case ignored. For example, "longblob" or
    // "VarBinary(16)" counts as binary, while "TEXT" and an empty type do not.
    const std::string type = UpperAscii(DeclType);
    return type.find("BLOB") != std::string::npos || type.find("BINARY") != std::string::npos ||
           type.find("IMAGE") != std::string::npos;
}

}  // namespace

ziduan TDatabaseUpgrade::TableInfo(TSqliteDatabase& Database, const std::string& Table)
{
    TSqliteStatement query = Database.Prepare("PRAGMA table_info (" + QuoteIdentifier(Table) + ");");
    const int name = query.ColumnIndex("name");
    const int type = query.ColumnIndex("type");
    ziduan columns;
    while (query.Step()) columns.push_back({query.ColumnText(name), query.ColumnText(type)});
    return columns;
}

std::string TDatabaseUpgrade::ReferenceTableSql(const std::string& Table)
{
    // The name is bound as a value: a table called "sql" or "name" must not turn into a column.
    TSqliteStatement query = FDConnection1->Prepare("select sql from sqlite_master where tbl_name=?;");
    query.BindText(1, Table);
    // A table with no row in sqlite_master, or whose sql is NULL, has no definition to copy, so
    // the whole step fails.
    if (!query.Step() || query.ColumnIsNull(0)) {
        throw TSqliteError("no definition of table " + Table + " in the reference database");
    }
    return query.ColumnText(0);
}

// Brings the destination's structure up to the reference database. A table missing from the
// destination is created from the reference's own CREATE text. For a table present in both, each
// reference column absent from the destination is added with the reference's declared type.
// Columns found only in the destination are left alone, and a type that differs between the two is
// not changed here.
void TDatabaseUpgrade::vellumark()
{
    Log("修改数据结构");
    for (const std::string& table : getsourTBList) {
        if (!checkExist(getDestTBList, table)) {
            FDConnection2->Exec(ReferenceTableSql(table));
            continue;
        }
        // The column lists are kept in the members getZiduan1 and getZiduan2 rather than in
        // locals.
        getZiduan1 = TableInfo(*FDConnection1, table);
        getZiduan2 = TableInfo(*FDConnection2, table);
        for (const TZiduan& column : getZiduan1) {
            if (checkZiduanExist(getZiduan2, column.FName)) continue;
            // FStyle goes into the SQL text unquoted, since it is a type declaration and not a
            // name.
            FDConnection2->Exec("alter Table " + QuoteIdentifier(table) + " add column " +
                                QuoteIdentifier(column.FName) + " " + column.FStyle + ";");
        }
    }
}

// Replaces the whole content of each table in ImportTblArr with the reference rows. The
// destination table is emptied first, then every reference row is inserted into it.
void TDatabaseUpgrade::MoveData()
{
    Log("导入数据");
    for (const TCheckTbImg& entry : ImportTblArr) {
        const std::string table = QuoteIdentifier(entry.Name);
        FDConnection2->Exec("delete from " + table + ";");
        // The same quoted name is used in both databases, so the table must exist under that name
        // in each.
        TSqliteStatement source = FDConnection1->Prepare("Select * from " + table + "; ;");

        std::vector<int> textColumns, binaryColumns;
        for (int i = 0; i < source.ColumnCount(); ++i) {
            (IsBinaryType(source.ColumnDeclType(i)) ? binaryColumns : textColumns).push_back(i);
        }
        // Parameters are positional: a column name need not be a valid parameter name.
        std::vector<std::string> names;
        std::string parameters;
        // Text columns come first and binary columns after them, and the binding loop below walks
        // the two groups in that same order. For example, id INTEGER, pic BLOB and name TEXT give
        // the column list id,name,pic with parameters ?,?,?.
        for (const std::vector<int>* group : {&textColumns, &binaryColumns}) {
            for (int i : *group) {
                names.push_back(source.ColumnName(i));
                parameters += parameters.empty() ? "?" : ",?";
            }
        }
        TSqliteStatement insert = FDConnection2->Prepare(
            "Insert Into " + table + "(" + QuoteIdentifierList(names) + ") Values(" + parameters + ");");
        while (source.Step()) {
            int parameter = 1;
            // Every non-binary value is bound as text. A NULL reads as empty text, so it arrives
            // as empty text and not as NULL.
            for (int i : textColumns) insert.BindText(parameter++, source.ColumnText(i));
            for (int i : binaryColumns) {
                if (source.ColumnIsNull(i)) {
                    insert.BindNull(parameter++);
                } else {
                    insert.BindBlob(parameter++, source.ColumnBlob(i));
                }
            }
            insert.Run();
            // Reset both rewinds the insert and clears its bindings, so no value from one row
            // carries into the next.
            insert.Reset();
        }
    }
}

}  // namespace scalink
