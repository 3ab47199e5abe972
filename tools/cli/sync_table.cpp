/*
 * Reads an import file into memory once and checks it before a sync. The header fixes the columns
 * and the key column, and ScanRow reads each data row in a single pass for its value count, key
 * text and fingerprint. Rows keep only offsets into Text, so WriteSyncRows can later write any
 * chosen subset out byte for byte under the original header.
 */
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

// XOR with kTabs turns each tab byte of a word into zero. Subtracting kOnes and masking then sets
// the high bit of the lowest such byte.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kTabs = 0x0909090909090909ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

uint64_t Finish(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

void Mix(uint64_t& h, uint64_t word)
{
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
}

// A column's share of the fingerprint depends on its name, not on its place.
uint64_t NameSalt(const std::string& name)
{
    uint64_t h = 0;
    for (const char c : LowerAscii(name)) Mix(h, static_cast<unsigned char>(c));
    // The name is folded in lower case, so column names differing only in ASCII case get the same
    // salt. The name's length is mixed in too.
    return Finish(h ^ name.size());
}

// One row read in a single pass, eight bytes at a step while no tab is among them: its number of
// values, the key column's value, and a 64-bit fingerprint. The fingerprint sums one hash per value,
// salted with its column's name, so the same row with its columns in another order has the same one.
struct RowScan {
    size_t Values = 0;
    std::string_view Key;
    uint64_t Hash = 0;
};

RowScan ScanRow(std::string_view line, const std::vector<uint64_t>& salts, size_t keyColumn)
{
    RowScan scan;
    const char* p = line.data();
    const size_t n = line.size();
    uint64_t h = 0;
    size_t at = 0, start = 0;
    // Closes the value that ends before end: it becomes Key when it is column keyColumn, and its
    // hash, salted by the column name and its byte length, is added to the sum. For "12\tab" with
    // keyColumn 0, Key is "12" and Values ends at 2.
    const auto endValue = [&](size_t end) {
        if (scan.Values == keyColumn) scan.Key = line.substr(start, end - start);
        const uint64_t salt = scan.Values < salts.size() ? salts[scan.Values] : 0;
        scan.Hash += Finish(h ^ salt ^ ((end - start) * 0x9E3779B97F4A7C15ULL));
        ++scan.Values;
        h = 0;
    };
    for (;;) {
        // Whole words are read while at least eight bytes remain; the last fewer than eight go
        // through the byte loop below.
        if (at + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + at, 8);
            const uint64_t t = word ^ kTabs;
            const uint64_t tabs = (t - kOnes) & ~t & kHighs;  // the lowest set bit marks the first tab
            if (!tabs) {
                Mix(h, word);
                at += 8;
                continue;
            }
            // The byte offset of the first tab in the word. Only the bytes before it are mixed,
            // and reading resumes just after the tab.
            const size_t first = static_cast<size_t>(__builtin_ctzll(tabs)) / 8;
            if (first) Mix(h, word & ((uint64_t{1} << (first * 8)) - 1));
            endValue(at + first);
            at += first + 1;
            start = at;
            continue;
        }
        uint64_t part = 0;
        size_t shift = 0;
        // Packs the value's remaining bytes, fewer than eight, into one word, first byte lowest.
        for (; at < n && p[at] != '\t'; ++at, shift += 8) part |= uint64_t{static_cast<unsigned char>(p[at])} << shift;
        if (shift) Mix(h, part);
        endValue(at);
        if (at >= n) return scan;
        start = ++at;
    }
}

}  // namespace

std::optional<SyncTable> ReadSyncTable(const std::string& fileName, const std::string& keyColumn, int32_t firstKey, std::string& error)
{
    SyncTable table;
    // Everything from '?' on is the code page passed to the task, not part of the path:
    // "plu.txt?936" reads plu.txt.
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
    // A UTF-16 byte-order mark in either order is refused. A UTF-8 one is skipped before the
    // header and kept in Bom, so a written subset starts with it too.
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
    std::vector<uint64_t> salts;  // per column, from its name
    size_t lineNumber = 0;
    bool haveHeader = false;
    while (at < text.size()) {
        const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
        const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text.data()) : text.size();
        const size_t offset = at;
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        // LF and CRLF line ends are both accepted, and Offset and Size exclude them. A line
        // without a final newline ends at the end of the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of('\r') == std::string_view::npos) continue;  // the library skips empty lines too
        const auto where = [&] { return table.Path + " line " + std::to_string(lineNumber); };
        if (!haveHeader) {
            haveHeader = true;
            table.Header = std::string(line);
            table.Columns = SplitTabs(table.Header);
            std::vector<std::string> names;
            for (const std::string& column : table.Columns) names.push_back(LowerAscii(column));
            // The key column is matched ignoring ASCII case. KeyColumn is its place in the header
            // as written, taken before the names are sorted.
            const auto key = std::find(names.begin(), names.end(), LowerAscii(keyColumn));
            if (key == names.end()) {
                error = table.Path + " has no " + keyColumn + " column";
                return std::nullopt;
            }
            table.KeyColumn = static_cast<size_t>(key - names.begin());
            // Sorting the lower-cased names puts duplicates side by side, including names
            // differing only in case. It also gives ColumnSet an order independent of the
            // header's.
            std::sort(names.begin(), names.end());
            const auto twice = std::adjacent_find(names.begin(), names.end());
            if (twice != names.end()) {
                error = table.Path + " names the column " + *twice + " twice";
                return std::nullopt;
            }
            for (size_t i = 0; i < names.size(); ++i) table.ColumnSet += (i ? "\t" : "") + names[i];
            for (const std::string& column : table.Columns) salts.push_back(NameSalt(column));
            seen.reserve(text.size() / 64);
            continue;
        }
        const RowScan scan = ScanRow(line, salts, table.KeyColumn);
        // Each row needs exactly the header's number of values, so every value gets its own
        // column's salt.
        if (scan.Values != table.Columns.size()) {
            error = where() + " has " + std::to_string(scan.Values) + " values, the header " +
                    std::to_string(table.Columns.size()) + " columns";
            return std::nullopt;
        }
        const std::string keyText(scan.Key);
        const auto key = ParseRowKey(keyText);
        // With firstKey 1, a row keyed 0 is refused even though ParseRowKey accepts it.
        if (!key || *key < firstKey) {
            error = where() + ": " + keyColumn + " '" + keyText + "' is not a number from " + std::to_string(firstKey) +
                    " to 2147483647";
            return std::nullopt;
        }
        const auto [previous, fresh] = seen.emplace(*key, lineNumber);
        if (!fresh) {
            error = table.Path + ": " + keyColumn + " " + std::to_string(*key) + " on line " +
                    std::to_string(previous->second) + " and again on line " + std::to_string(lineNumber);
            return std::nullopt;
        }
        table.Rows.push_back(SyncRow{*key, scan.Hash, offset, line.size(), lineNumber});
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
    // Rows are written with CRLF ends whatever the source used, after Bom and the header as read.
    out << table.Bom << table.Header << "\r\n";
    for (const SyncRow* row : rows) out << table.Line(*row) << "\r\n";
    out.close();
    // Closing flushes the buffer, so the state then shows whether opening, writing and flushing
    // all succeeded.
    return static_cast<bool>(out);
}

}  // namespace scalink::cli
