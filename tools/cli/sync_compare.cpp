/*
 * Reads a scale's export back, splits each line with SplitTabs, and checks it against the sync
 * table row by row and field by field. CompareWithExport maps the export's header names to the
 * table's columns and indexes the export's rows by their parsed key. It then walks the table's
 * rows, compares each row found field by field through SameValue, and erases it from the index, so
 * whatever stays there afterwards is on the scale only. SameValue tolerates outer blanks, decimal
 * spelling, seconds in a time and empty against zero, through DecimalForm, DateForm and IsZero.
 */
#include "sync_compare.h"

#include "tab_values.h"
#include "text_trim.h"

#include <array>
#include <fstream>
#include <map>
#include <unordered_map>

namespace scalink::cli {

namespace {

std::string TrimBlanks(const std::string& text)
{
    // Every byte up to the space counts as a blank, control characters included; a text of only
    // blanks comes back empty.
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// "[+-]digits[.digits]" as sign, integer digits without leading zeros and fraction digits without
// trailing zeros ("-0" is "0"); nothing for any other text.
std::optional<std::string> DecimalForm(const std::string& text)
{
    // For "-0.50" the sign is "-", whole "0" and fraction "50", which shrink to "" and "5" and
    // give "-0.5"; "007" gives "7" and "+.5" gives "0.5".
    size_t at = 0;
    std::string sign;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? "-" : "";
    std::string whole, fraction;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') whole += text[at++];
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') fraction += text[at++];
    }
    if (at != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // With no nonzero digit, find_last_not_of gives npos and npos + 1 wraps to 0, so an all-zero
    // or empty fraction is erased whole.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // A zero of any spelling loses its sign here, so "-0.0" and "0" compare equal.
    if (whole.empty() && fraction.empty()) return std::string("0");
    return sign + (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
}

// YYYY-MM-DD or YYYY/MM/DD, optionally followed (after a space or T) by HH:MM[:SS]: year, month,
// day, hour and minute (seconds are not compared); nothing for any other text.
std::optional<std::array<int, 5>> DateForm(const std::string& text)
{
    // The slots are year, month, day, hour, minute and second; slots not read stay 0, so
    // "2024-05-01" and "2024-05-01 00:00" give the same array.
    std::array<int, 6> parts{};
    size_t at = 0;
    for (size_t part = 0; part < parts.size(); ++part) {
        size_t digits = 0;
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        // The year takes exactly four digits and each other slot one or two, so "2024-5-1" is
        // accepted.
        if (digits == 0 || (part == 0 && digits != 4) || (part > 0 && digits > 2)) return std::nullopt;
        parts[part] = value;
        if (at == text.size()) {
            // The text may end only after the day, the minute or the second; ending after the hour
            // fails.
            if (part != 2 && part < 4) return std::nullopt;
            break;
        }
        const char separator = text[at++];
        // Date separators may be mixed, as in "2024-05/01"; any separator after the seconds fails.
        const bool fits = part < 2   ? separator == '-' || separator == '/'
                          : part == 2 ? separator == ' ' || separator == 'T'
                                      : separator == ':';
        if (!fits || part == 5) return std::nullopt;
    }
    return std::array<int, 5>{parts[0], parts[1], parts[2], parts[3], parts[4]};
}

bool IsZero(const std::string& text)
{
    if (const auto number = DecimalForm(text)) return *number == "0";
    const auto date = DateForm(text);
    // Only the minute is compared, so 1899-12-30 00:00:45 also counts as zero.
    return date && *date == std::array<int, 5>{1899, 12, 30, 0, 0};
}

std::vector<std::string> ReadLines(const std::string& path, bool& ok)
{
    // In binary mode a CRLF line keeps its carriage return until it is stripped below.
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The byte-order mark is stripped only while no line has been kept yet, that is from the
        // first non-empty line.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        // Empty lines are dropped, so lines[0] is the header and every later entry is a data row.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

namespace {

bool UnusedSlot(const std::vector<std::string>& values, size_t keyColumn)
{
    // Every field but the key must match an empty value under SameValue: empty, a zero number or
    // the zero date.
    for (size_t i = 0; i < values.size(); ++i)
        if (i != keyColumn && !SameValue(values[i], "")) return false;
    return true;
}

}  // namespace

bool SameValue(const std::string& fileValue, const std::string& scaleValue)
{
    // The checks run in this order: identical trimmed text, empty against zero, two decimal
    // numbers, two dates; a number never equals a date.
    const std::string file = TrimBlanks(fileValue), scale = TrimBlanks(scaleValue);
    if (file == scale) return true;
    // Here exactly one side is empty: "" against "0.0" is true, while "" against "x" is false.
    if (file.empty() || scale.empty()) return IsZero(file.empty() ? scale : file);
    const auto fileNumber = DecimalForm(file), scaleNumber = DecimalForm(scale);
    if (fileNumber && scaleNumber) return *fileNumber == *scaleNumber;
    const auto fileDate = DateForm(file), scaleDate = DateForm(scale);
    return fileDate && scaleDate && *fileDate == *scaleDate;
}

std::optional<VerifyReport> CompareWithExport(const SyncTable& table, const std::string& exportPath,
                                              const std::string& keyColumn, bool blankIsEmpty, std::string& error)
{
    bool readable = false;
    const std::vector<std::string> lines = ReadLines(exportPath, readable);
    if (!readable || lines.empty()) {
        error = "the scale's rows could not be read back (no export file)";
        return std::nullopt;
    }
    const std::vector<std::string> header = SplitTabs(lines[0]);
    std::unordered_map<std::string, size_t> exportColumn;
    // emplace keeps the first index for a name, so with headers that repeat under LowerAscii the
    // leftmost column is used.
    for (size_t i = 0; i < header.size(); ++i) exportColumn.emplace(LowerAscii(header[i]), i);
    const auto key = exportColumn.find(LowerAscii(keyColumn));
    if (key == exportColumn.end()) {
        error = "the scale's export has no " + keyColumn + " column";
        return std::nullopt;
    }
    // For each column of the file, its column in the export (or none: not compared).
    std::vector<std::optional<size_t>> matched;
    for (const std::string& column : table.Columns) {
        const auto found = exportColumn.find(LowerAscii(column));
        matched.push_back(found == exportColumn.end() ? std::nullopt : std::optional<size_t>(found->second));
    }
    std::map<int32_t, std::vector<std::string>> onScale;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> values = SplitTabs(lines[i]);
        // A line too short to reach the key column is skipped but still counted in Pulled.
        if (key->second >= values.size()) continue;
        if (blankIsEmpty && UnusedSlot(values, key->second)) continue;
        const std::string keyText = TrimBlanks(values[key->second]);
        // A row whose key ParseRowKey rejects is left out; for a repeated key, emplace keeps the
        // first row.
        if (const auto number = ParseRowKey(keyText))
            onScale.emplace(*number, std::move(values));
    }
    VerifyReport report;
    report.Pulled = lines.size() - 1;
    for (const SyncRow& row : table.Rows) {
        const auto held = onScale.find(row.Key);
        if (held == onScale.end()) {
            report.Missing.push_back(row.Key);
            continue;
        }
        const std::vector<std::string> values = SplitTabs(std::string(table.Line(row)));
        RowDifference difference{row.Key, {}};
        for (size_t i = 0; i < values.size(); ++i) {
            if (!matched[i]) continue;
            // A field past the end of the export row compares as empty, so it matches an empty or
            // zero file value.
            const std::string scaleValue = *matched[i] < held->second.size() ? held->second[*matched[i]] : "";
            if (!SameValue(values[i], scaleValue)) difference.Fields.push_back({table.Columns[i], values[i], scaleValue});
        }
        if (difference.Fields.empty())
            report.Same.push_back(&row);
        else
            report.Changed.push_back(std::move(difference));
        // Erasing the match leaves only rows the file does not name; a second file row with the
        // same key then finds nothing and counts as missing.
        onScale.erase(held);
    }
    // std::map iterates in key order, so Extra is ascending, while Missing follows the file's row
    // order.
    for (const auto& [number, values] : onScale) report.Extra.push_back(number);
    return report;
}

}  // namespace scalink::cli
