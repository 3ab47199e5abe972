/*
 * Reads tab-separated label definition files: AsciiText turns the bytes (single bytes or UTF-16,
 * with or without a mark) into one ASCII character per code unit, and Split and HeaderColumn find
 * cells by header name. The row whose ElementType1 is 0 gives the label's size.
 * ReadLabelDefinitionSize reports that row's width and height in dots and its label number;
 * TallerLabelDefinition returns a copy of the file with that row's height one greater, written in
 * the file's own encoding. Packed files are read through their first part and are never rewritten.
 */
#include "label_definition_size.h"

#include "packed_label_parts.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace scalink::cli {

namespace {

// The text with every character outside ASCII as '?': the cells read here are names and numbers.
// Character i of the text is the code unit at byte start + i x unitBytes of the file.
std::string AsciiText(const std::vector<uint8_t>& bytes, bool packed, bool& byteOrderMark, size_t* startOut = nullptr,
                      size_t* unitBytesOut = nullptr, bool* bigEndianOut = nullptr)
{
    auto starts = [&](std::string_view mark) {
        return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
    };
    // Without a mark, packed files are read as single bytes and others as UTF-16 little-endian; a
    // mark overrides that and is skipped.
    enum { kBytes, kUtf16Le, kUtf16Be } form = packed ? kBytes : kUtf16Le;
    size_t start = 0;
    byteOrderMark = true;
    if (starts("\xEF\xBB\xBF")) form = kBytes, start = 3;
    else if (starts("\xFF\xFE")) form = kUtf16Le, start = 2;
    else if (starts("\xFE\xFF")) form = kUtf16Be, start = 2;
    else byteOrderMark = false;
    if (startOut) *startOut = start;
    if (unitBytesOut) *unitBytesOut = form == kBytes ? 1 : 2;
    if (bigEndianOut) *bigEndianOut = form == kUtf16Be;
    std::string text;
    if (form == kBytes) {
        for (size_t i = start; i < bytes.size(); ++i) text += bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?';
        return text;
    }
    // A final odd byte is dropped; each unit, surrogates included, gives one character.
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = form == kUtf16Le ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1];
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // Empty text yields one empty part and a trailing separator a trailing empty part, so
        // callers can always take front().
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The fallback covers an empty cell, trailing characters and infinite or NaN values: "12.5" gives
// 12.5, "12mm" the fallback.
double Number(std::string_view cell, double fallback)
{
    const std::string text(Trimmed(cell));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return text.empty() || *end != '\0' || !std::isfinite(value) ? fallback : value;
}

// The index of the header cell named name (letter case ignored), if any.
std::optional<size_t> HeaderColumn(const std::vector<std::string_view>& header, std::string_view name)
{
    for (size_t i = 0; i < header.size(); ++i) {
        const auto cell = Trimmed(header[i]);
        if (cell.size() == name.size() && strncasecmp(cell.data(), name.data(), cell.size()) == 0) return i;
    }
    return std::nullopt;
}

// Converts millimetres to dots at 8 per mm, and a value within 0.25 mm of a whole millimetre snaps
// to it: 50.2 gives 400, 50.8 gives 408, 50.3 gives nearbyint(402.4) = 402.
int64_t SideDots(double millimetres)
{
    const double w = std::clamp(millimetres, -1e12, 1e12);
    const double t = std::trunc(w);
    if (w - t < 0.25) return static_cast<int64_t>(t) * 8;
    if ((t + 1) - w < 0.25) return (static_cast<int64_t>(t) + 1) * 8;
    return static_cast<int64_t>(std::nearbyint(w * 8));
}

}  // namespace

std::optional<std::vector<uint8_t>> TallerLabelDefinition(const std::vector<uint8_t>& fileBytes)
{
    if (PackedLabelParts(fileBytes)) return std::nullopt;
    bool byteOrderMark = false, bigEndian = false;
    size_t start = 0, unitBytes = 1;
    // Read with packed false, so a file without a mark is taken as UTF-16 little-endian.
    const std::string text = AsciiText(fileBytes, false, byteOrderMark, &start, &unitBytes, &bigEndian);
    const auto lines = Split(text, '\n');
    const auto header = Split(lines.front(), '\t');
    const auto type = HeaderColumn(header, "ElementType1"), height = HeaderColumn(header, "Height");
    if (!type || !height) return std::nullopt;
    std::optional<std::string_view> heightCell;
    // Later rows replace earlier ones, so the last row of type 0 decides, and if that row has no
    // height cell nothing is changed.
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto cells = Split(lines[i], '\t');
        if (*type < cells.size() && Number(cells[*type], -1) == 0)
            heightCell = *height < cells.size() ? std::optional(cells[*height]) : std::nullopt;
    }
    if (!heightCell) return std::nullopt;
    char taller[64];
    // %.17g prints the new height at full precision: 25 becomes "26", 12.5 becomes "13.5", and an
    // unreadable cell counts as 0 and becomes "1".
    std::snprintf(taller, sizeof taller, "%.17g", Number(*heightCell, 0) + 1);
    // The cell's characters are code units of the file: the new text replaces them in its encoding.
    const size_t from = start + static_cast<size_t>(heightCell->data() - text.data()) * unitBytes;
    const size_t to = from + heightCell->size() * unitBytes;
    std::vector<uint8_t> out(fileBytes.begin(), fileBytes.begin() + static_cast<std::ptrdiff_t>(from));
    for (const char c : std::string_view(taller)) {
        if (unitBytes == 2 && bigEndian) out.push_back(0);
        out.push_back(static_cast<uint8_t>(c));
        if (unitBytes == 2 && !bigEndian) out.push_back(0);
    }
    out.insert(out.end(), fileBytes.begin() + static_cast<std::ptrdiff_t>(to), fileBytes.end());
    return out;
}

LabelDefinitionSize ReadLabelDefinitionSize(const std::vector<uint8_t>& fileBytes)
{
    LabelDefinitionSize size;
    const auto parts = PackedLabelParts(fileBytes);
    size.Packed = parts.has_value();
    // A packed file's first part is read as single bytes unless it has a mark.
    const std::string text = AsciiText(parts ? parts->front() : fileBytes, size.Packed, size.ByteOrderMark);
    const auto lines = Split(text, '\n');
    const auto header = Split(lines.front(), '\t');
    const auto type = HeaderColumn(header, "ElementType1"), width = HeaderColumn(header, "Width"),
               height = HeaderColumn(header, "Height"), labelNo = HeaderColumn(header, "LableNo");
    // Without an ElementType1 column the default size is returned, with only Packed and
    // ByteOrderMark set.
    if (!type) return size;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto cells = Split(lines[i], '\t');
        auto cell = [&](std::optional<size_t> at, double fallback) {
            return at && *at < cells.size() ? Number(cells[*at], fallback) : fallback;
        };
        if (cell(type, -1) != 0) continue;
        // Missing cells take fallbacks: label number 1, width and height 0 mm.
        size.LabelNo = static_cast<int32_t>(cell(labelNo, 1));
        size.Width = SideDots(cell(width, 0));
        size.Height = SideDots(cell(height, 0));
    }
    return size;
}

}  // namespace scalink::cli
