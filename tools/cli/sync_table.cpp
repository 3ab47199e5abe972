#include "sync_table.h"

#include "plu_number.h"
#include "tab_values.h"
#include "text_trim.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace scalink::cli {

namespace {

// FNV-1a over the bytes, with a separator after each part so that "ab","c" and "a","bc" differ.
class Fingerprint {
public:
    void Add(const std::string& part)
    {
        for (const unsigned char c : part) Mix(c);
        Mix(0);
    }
    uint64_t Value() const { return hash_; }

private:
    void Mix(unsigned char c)
    {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::optional<SyncTable> ReadSyncTable(const std::string& fileName, const std::string& keyColumn, std::string& error)
{
    SyncTable table;
    const size_t question = fileName.find('?');
    table.Path = fileName.substr(0, question);
    if (question != std::string::npos) table.CodePage = fileName.substr(question);
    std::ifstream in(table.Path, std::ios::binary);
    if (!in) {
        error = "cannot read " + table.Path;
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
        error = table.Path + " is UTF-16: sync reads UTF-8 or single-byte text";
        return std::nullopt;
    }
    size_t at = 0;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        table.Bom = text.substr(0, 3);
        at = 3;
    }
    std::map<int32_t, size_t> seen;  // key -> line number
    size_t lineNumber = 0;
    bool haveHeader = false;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of('\r') == std::string::npos) continue;  // the library skips empty lines too
        const std::string where = table.Path + " line " + std::to_string(lineNumber);
        if (!haveHeader) {
            haveHeader = true;
            table.Header = line;
            table.Columns = SplitTabs(line);
            std::vector<std::string> names;
            for (const std::string& column : table.Columns) names.push_back(LowerAscii(column));
            const auto key = std::find(names.begin(), names.end(), LowerAscii(keyColumn));
            if (key == names.end()) {
                error = table.Path + " has no " + keyColumn + " column";
                return std::nullopt;
            }
            table.KeyColumn = static_cast<size_t>(key - names.begin());
            std::sort(names.begin(), names.end());
            const auto twice = std::adjacent_find(names.begin(), names.end());
            if (twice != names.end()) {
                error = table.Path + " names the column " + *twice + " twice";
                return std::nullopt;
            }
            for (size_t i = 0; i < names.size(); ++i) table.ColumnSet += (i ? "\t" : "") + names[i];
            continue;
        }
        const std::vector<std::string> values = SplitTabs(line);
        if (values.size() != table.Columns.size()) {
            error = where + " has " + std::to_string(values.size()) + " values, the header " +
                    std::to_string(table.Columns.size()) + " columns";
            return std::nullopt;
        }
        const auto key = ParsePLUNumber(values[table.KeyColumn]);
        if (!key) {
            error = where + ": " + keyColumn + " '" + values[table.KeyColumn] + "' is not a PLU number (1 to 2147483647)";
            return std::nullopt;
        }
        const auto [previous, fresh] = seen.emplace(*key, lineNumber);
        if (!fresh) {
            error = table.Path + ": " + keyColumn + " " + std::to_string(*key) + " on line " +
                    std::to_string(previous->second) + " and again on line " + std::to_string(lineNumber);
            return std::nullopt;
        }
        // Values in the order of their lower-case column names, so that reordered columns match.
        std::vector<std::pair<std::string, const std::string*>> named;
        for (size_t i = 0; i < values.size(); ++i) named.emplace_back(LowerAscii(table.Columns[i]), &values[i]);
        std::sort(named.begin(), named.end());
        Fingerprint hash;
        for (const auto& [name, value] : named) {
            hash.Add(name);
            hash.Add(*value);
        }
        table.Rows.push_back(SyncRow{*key, hash.Value(), std::move(line), lineNumber});
    }
    if (!haveHeader) {
        error = table.Path + " is empty (no header line)";
        return std::nullopt;
    }
    return table;
}

bool WriteSyncRows(const SyncTable& table, const std::vector<const SyncRow*>& rows, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << table.Bom << table.Header << "\r\n";
    for (const SyncRow* row : rows) out << row->Line << "\r\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace scalink::cli
