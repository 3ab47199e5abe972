#include "label_definition_size.h"

#include "packed_label_parts.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace scalink::cli {

namespace {

// The text with every character outside ASCII as '?': the cells read here are names and numbers.
std::string AsciiText(const std::vector<uint8_t>& bytes, bool packed, bool& byteOrderMark)
{
    auto starts = [&](std::string_view mark) {
        return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
    };
    enum { kBytes, kUtf16Le, kUtf16Be } form = packed ? kBytes : kUtf16Le;
    size_t start = 0;
    byteOrderMark = true;
    if (starts("\xEF\xBB\xBF")) form = kBytes, start = 3;
    else if (starts("\xFF\xFE")) form = kUtf16Le, start = 2;
    else if (starts("\xFE\xFF")) form = kUtf16Be, start = 2;
    else byteOrderMark = false;
    std::string text;
    if (form == kBytes) {
        for (size_t i = start; i < bytes.size(); ++i) text += bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?';
        return text;
    }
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

double Number(std::string_view cell, double fallback)
{
    const std::string text(Trimmed(cell));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return text.empty() || *end != '\0' || !std::isfinite(value) ? fallback : value;
}

int64_t SideDots(double millimetres)
{
    const double w = std::clamp(millimetres, -1e12, 1e12);
    const double t = std::trunc(w);
    if (w - t < 0.25) return static_cast<int64_t>(t) * 8;
    if ((t + 1) - w < 0.25) return (static_cast<int64_t>(t) + 1) * 8;
    return static_cast<int64_t>(std::nearbyint(w * 8));
}

}  // namespace

LabelDefinitionSize ReadLabelDefinitionSize(const std::vector<uint8_t>& fileBytes)
{
    LabelDefinitionSize size;
    const auto parts = PackedLabelParts(fileBytes);
    size.Packed = parts.has_value();
    const std::string text = AsciiText(parts ? parts->front() : fileBytes, size.Packed, size.ByteOrderMark);
    const auto lines = Split(text, '\n');
    const auto header = Split(lines.front(), '\t');
    auto column = [&](const char* name) -> std::optional<size_t> {
        for (size_t i = 0; i < header.size(); ++i) {
            const auto cell = Trimmed(header[i]);
            if (cell.size() == std::strlen(name) && strncasecmp(cell.data(), name, cell.size()) == 0) return i;
        }
        return std::nullopt;
    };
    const auto type = column("ElementType1"), width = column("Width"), height = column("Height"),
               labelNo = column("LableNo");
    if (!type) return size;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto cells = Split(lines[i], '\t');
        auto cell = [&](std::optional<size_t> at, double fallback) {
            return at && *at < cells.size() ? Number(cells[*at], fallback) : fallback;
        };
        if (cell(type, -1) != 0) continue;
        size.LabelNo = static_cast<int32_t>(cell(labelNo, 1));
        size.Width = SideDots(cell(width, 0));
        size.Height = SideDots(cell(height, 0));
    }
    return size;
}

}  // namespace scalink::cli
