#include "sync_table.h"

#include "plu_number.h"
#include "tab_values.h"
#include "text_trim.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>
#include <unordered_map>

namespace scalink::cli {

namespace {

// A 64-bit fingerprint of a row's values, eight bytes at a step; each value's length goes in too,
// so that "ab","c" and "a","bc" differ.
class Fingerprint {
public:
    void Add(std::string_view part)
    {
        Mix(part.size());
        size_t at = 0;
        for (; at + 8 <= part.size(); at += 8) {
            uint64_t word;
            std::memcpy(&word, part.data() + at, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        for (size_t shift = 0; at < part.size(); ++at, shift += 8)
            tail |= uint64_t{static_cast<unsigned char>(part[at])} << shift;
        Mix(tail);
    }
    uint64_t Value() const { return hash_; }

private:
    void Mix(uint64_t word)
    {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ULL;
        hash_ ^= hash_ >> 29;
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
    std::string& text = table.Text;
    in.seekg(0, std::ios::end);
    text.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
        error = table.Path + " is UTF-16: sync reads UTF-8 or single-byte text";
        return std::nullopt;
    }
    size_t at = 0;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        table.Bom = text.substr(0, 3);
        at = 3;
    }
    std::unordered_map<int32_t, size_t> seen;  // key -> line number
    std::vector<size_t> order;  // the columns in the order of their lower-case names
    std::vector<std::string_view> values;
    size_t lineNumber = 0;
    bool haveHeader = false;
    while (at < text.size()) {
        const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
        const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text.data()) : text.size();
        const size_t offset = at;
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of('\r') == std::string_view::npos) continue;  // the library skips empty lines too
        const auto where = [&] { return table.Path + " line " + std::to_string(lineNumber); };
        if (!haveHeader) {
            haveHeader = true;
            table.Header = std::string(line);
            table.Columns = SplitTabs(table.Header);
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
            for (size_t i = 0; i < table.Columns.size(); ++i) order.push_back(i);
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return LowerAscii(table.Columns[a]) < LowerAscii(table.Columns[b]);
            });
            seen.reserve(text.size() / 64);
            continue;
        }
        values.clear();
        for (const char *start = line.data(), *stop = line.data() + line.size();;) {
            const auto* tab = static_cast<const char*>(std::memchr(start, '\t', static_cast<size_t>(stop - start)));
            values.emplace_back(start, static_cast<size_t>((tab ? tab : stop) - start));
            if (!tab) break;
            start = tab + 1;
        }
        if (values.size() != table.Columns.size()) {
            error = where() + " has " + std::to_string(values.size()) + " values, the header " +
                    std::to_string(table.Columns.size()) + " columns";
            return std::nullopt;
        }
        const std::string keyText(values[table.KeyColumn]);
        const auto key = ParsePLUNumber(keyText);
        if (!key) {
            error = where() + ": " + keyColumn + " '" + keyText + "' is not a number from 1 to 2147483647";
            return std::nullopt;
        }
        const auto [previous, fresh] = seen.emplace(*key, lineNumber);
        if (!fresh) {
            error = table.Path + ": " + keyColumn + " " + std::to_string(*key) + " on line " +
                    std::to_string(previous->second) + " and again on line " + std::to_string(lineNumber);
            return std::nullopt;
        }
        // The values in the order of their column names (the state keeps the names), so that the
        // same row with its columns reordered matches.
        Fingerprint hash;
        for (const size_t column : order) hash.Add(values[column]);
        table.Rows.push_back(SyncRow{*key, hash.Value(), offset, line.size(), lineNumber});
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
    for (const SyncRow* row : rows) out << table.Line(*row) << "\r\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace scalink::cli
