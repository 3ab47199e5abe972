// Reading the byte layouts the library writes for labels: the packed label file (up to three parts,
// each a 32-bit little-endian count and its bytes) and the lengths that close the combined label cache.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace scalink::cli {

inline uint32_t LittleEndian32(const uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The parts when bytes is a packed label file: at most three are read (a count below 1, or one that
// reaches beyond the end, ends the reading), they use up every byte, and there is at least one.
inline std::optional<std::vector<std::vector<uint8_t>>> PackedLabelParts(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> parts;
    size_t offset = 0;
    while (parts.size() < 3 && bytes.size() - offset >= 4) {
        const uint32_t count = LittleEndian32(bytes.data() + offset);
        if (count < 1 || count > bytes.size() - offset - 4) break;
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4);
        parts.emplace_back(begin, begin + count);
        offset += 4 + count;
    }
    if (parts.empty() || offset != bytes.size()) return std::nullopt;
    return parts;
}

}  // namespace scalink::cli
