/*
 * Reads and writes the length-prefixed container of packed label files. The reader accepts bytes
 * only when one to three parts use them up exactly; LabelDefinitionOf falls back to the whole file
 * when that fails. PackedDefinitionAsUtf16 re-encodes the first part with the FF FE mark, the form
 * the definition reader takes as UTF-16 little-endian.
 */
#include "label/packed_label_file.h"

#include "items/code_page.h"

#include <cstdint>
#include <utility>

namespace scalink {

namespace {

constexpr size_t kMaxParts = 3;

}  // namespace

std::optional<std::vector<TMyBytes>> ReadPackedLabelFile(const TMyBytes& Bytes)
{
    std::vector<TMyBytes> parts;
    size_t at = 0;
    // at never passes Bytes.size(), so the subtraction cannot wrap.
    while (parts.size() < kMaxParts && Bytes.size() - at >= 4) {
        const auto count = static_cast<int32_t>(uint32_t{Bytes[at]} | uint32_t{Bytes[at + 1]} << 8 |
                                                uint32_t{Bytes[at + 2]} << 16 | uint32_t{Bytes[at + 3]} << 24);
        // The count is read as signed, so a count with the top bit set is negative and ends the
        // reading.
        if (count < 1 || static_cast<size_t>(count) > Bytes.size() - at - 4) break;
        at += 4;
        parts.emplace_back(Bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           Bytes.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(count)));
        at += static_cast<size_t>(count);
    }
    // The bytes 03 00 00 00 41 42 43 give one part of 3 bytes; one extra trailing byte leaves at
    // at 7 against a size of 8, and the file is not treated as packed.
    if (Bytes.empty() || parts.empty() || at != Bytes.size()) return std::nullopt;
    return parts;
}

TMyBytes LabelDefinitionOf(TMyBytes FileBytes)
{
    if (auto parts = ReadPackedLabelFile(FileBytes)) return std::move(parts->front());
    return FileBytes;
}

TMyBytes WritePackedLabelFile(const std::vector<TMyBytes>& Parts)
{
    TMyBytes out;
    for (const TMyBytes& part : Parts) {
        const auto count = static_cast<uint32_t>(part.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(count >> (8 * i)));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TMyBytes PackedDefinitionAsUtf16(const TMyBytes& Part)
{
    size_t skip = 0;
    int32_t codePage = kCodePageSystem;
    // The three-byte UTF-8 mark is tested before the two-byte marks; text without any mark is
    // decoded in the system code page.
    if (Part.size() >= 3 && Part[0] == 0xEF && Part[1] == 0xBB && Part[2] == 0xBF) {
        skip = 3;
        codePage = kCodePageUTF8;
    } else if (Part.size() >= 2 && Part[0] == 0xFF && Part[1] == 0xFE) {
        skip = 2;
        codePage = kCodePageUTF16LE;
    } else if (Part.size() >= 2 && Part[0] == 0xFE && Part[1] == 0xFF) {
        skip = 2;
        codePage = kCodePageUTF16BE;
    }
    // The old mark was skipped, so the output carries exactly one mark, FF FE.
    TMyBytes out = {0xFF, 0xFE};
    const TMyBytes text = EncodeText(DecodeText(Part.data() + skip, Part.size() - skip, codePage), kCodePageUTF16LE);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

}  // namespace scalink
