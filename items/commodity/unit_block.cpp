/*
 * Converts between import rows or export lines and the 512-byte unit block. BuildUnitBlock starts
 * from a zero block and fills one slot per named row. UnitBlockExportLines reads slots 0 to 8 and
 * the currency slot back, each beside a fixed default name. The helpers encode and decode names in
 * the given code page.
 */
#include "items/commodity/unit_block.h"

#include "items/code_page.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace scalink {
namespace {

constexpr std::array<const char16_t*, kUnitReportedSlots> kDefaultNames = {
    u"kg", u"g", u"50g", u"100g", u"500g", u"600g", u"oz", u"lb", u"pcs"};

void FillSlot(uint8_t* slot, const std::u16string& name, int32_t codePage)
{
    const TMyBytes bytes = EncodeText(name, codePage);
    // A 20-byte name stores 14 bytes and a length of 14.
    const size_t stored = std::min<size_t>(bytes.size(), kUnitNameSize);
    // Cleared so that a second row for the currency slot leaves no bytes of the first name.
    std::memset(slot, 0, kUnitSlotSize);
    slot[0] = 1;
    slot[1] = static_cast<uint8_t>(stored);
    std::memcpy(slot + 2, bytes.data(), stored);
}

std::u16string TrimBlanks(const std::u16string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    return text.substr(first, last - first);
}

std::u16string SlotName(const uint8_t* slot, int32_t codePage)
{
    // Clamped so a length byte above 14 cannot read into the next slot.
    const size_t length = std::min<size_t>(slot[1], kUnitNameSize);
    return TrimBlanks(DecodeText(slot + 2, length, codePage));
}

std::u16string SlotLine(const std::u16string& number, const std::u16string& defaultName, const uint8_t* slot,
                        int32_t codePage)
{
    std::u16string line = number + u'\t' + defaultName + u'\t';
    if (slot[0] == 1) line += SlotName(slot, codePage);
    return line;
}

std::u16string Number(int n)
{
    std::u16string text;
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
}

}  // namespace

TMyBytes BuildUnitBlock(const TMyStringsDynArray& rows, int32_t codePage)
{
    TMyBytes block(kUnitBlockSize, 0);
    // k + 1 < size skips the header and needs no subtraction on an empty list.
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const TMyStrings& row = rows[k + 1];
        const std::u16string name = row.size() > 2 ? row[2] : std::u16string();
        if (name.empty()) continue;  // slot k keeps flag 0 and length 0
        if (!row.empty() && row[0] == u"31") {
            FillSlot(block.data() + kUnitCurrencySlotOffset, name, codePage);
        } else if (k < static_cast<size_t>(kUnitSlotCount)) {
            // The row's position picks the slot: k = 2 fills bytes 32 to 47.
            FillSlot(block.data() + k * kUnitSlotSize, name, codePage);
        }
    }
    return block;
}

TMyStrings UnitBlockExportLines(const uint8_t* block, int32_t codePage)
{
    TMyStrings lines;
    for (int slot = 0; slot < kUnitReportedSlots; ++slot) {
        lines.push_back(SlotLine(Number(slot), kDefaultNames[slot], block + slot * kUnitSlotSize, codePage));
    }
    const uint8_t* currency = block + kUnitCurrencySlotOffset;
    if (currency[0] <= 1) lines.push_back(SlotLine(Number(kUnitCurrencySlotNumber), u"currency", currency, codePage));
    return lines;
}

}  // namespace scalink
