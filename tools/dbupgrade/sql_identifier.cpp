/*
 * Builds SQL identifier text: a name is wrapped in double quotes with each embedded quote doubled,
 * and a list of names is joined by commas.
 */
#include "tools/dbupgrade/sql_identifier.h"

namespace scalink {

std::string QuoteIdentifier(std::string_view Name)
{
    std::string quoted = "\"";
    for (char c : Name) {
        // For example, the name a"b becomes "a""b", which SQLite reads back as a"b.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string QuoteIdentifierList(const std::vector<std::string>& Names)
{
    std::string list;
    for (const std::string& name : Names) {
        if (!list.empty()) list += ',';
        list += QuoteIdentifier(name);
    }
    return list;
}

}  // namespace scalink
