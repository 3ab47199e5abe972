/*
 * Builds the field descriptors that map a label element row's columns onto the scale's element
 * record, and supplies the codec that turns X, Y, Width and Height text into record bytes and
 * back. Both public builders go through ElementFields and differ only in the name table, in how
 * many leading columns have a place in the record, and in whether the position columns get the
 * codec. The codec pair is also handed to a name registrar once, at static initialisation.
 */
#include "label/element_columns.h"

#include "items/decimal_text.h"
#include "items/field_codec_names.h"

#include <stdexcept>

namespace scalink {

namespace {

// Both tables start with the same placed columns: 0-3 one byte each at offsets 0-3, X, Y, Width and
// Height two bytes each at 4-10, then one byte each from offset 12 on.
template <size_t N>
TSDKRAMFieldDynArray ElementFields(const std::array<std::u16string_view, N>& Names, size_t PlacedColumns,
                                   bool WithPositionCodec)
{
    TSDKRAMFieldDynArray fields;
    fields.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        const std::u16string name(Names[i]);
        // Columns 4-7 (X, Y, Width, Height) are placed at offsets 4, 6, 8 and 10 in either table,
        // even when PlacedColumns is smaller.
        if (i >= 4 && i <= 7) {
            const auto offset = static_cast<int32_t>(4 + 2 * (i - 4));
            fields.push_back(WithPositionCodec ? SetFieldInfo(name, SetMillimetreDots, GetMillimetreDots, offset, 2)
                                               : SetFieldInfo(name, nullptr, nullptr, offset, 2));
        } else if (i < PlacedColumns) {
            // Columns past Height are shifted by 4, the bytes the four 2-byte fields take beyond
            // one each: column 8 (DeviceFont) lands at 12, column 19 at 23.
            const auto offset = static_cast<int32_t>(i < 4 ? i : i + 4);
            fields.push_back(SetFieldInfo(name, TMySysData::SetBIN, TMySysData::GetBIN, offset, 1));
        } else {
            fields.push_back(SetFieldInfo(name, nullptr, nullptr, 0, 0));
        }
    }
    return fields;
}

}  // namespace

void SetMillimetreDots(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    // Other sizes leave the buffer untouched. Text that does not parse, or whose scaled value is
    // out of range, writes 0.
    if (lpData == nullptr || (nSize != 1 && nSize != 2 && nSize != 4)) return;
    int64_t dots = 0;
    if (const auto value = ParseDecimalText(sValue, DefaultDecimalSeparator())) {
        try {
            dots = ScaleDecimal(*value, 8, TRounding::HalfEven);
        } catch (const std::out_of_range&) {
            dots = 0;
        }
    }
    const auto bits = static_cast<uint64_t>(dots);
    // Only the low nSize bytes of the two's-complement value are kept, so 300 in 2 bytes is 2C 01,
    // and a negative result keeps its low bytes.
    for (int32_t i = 0; i < nSize; ++i) lpData[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::u16string GetMillimetreDots(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    if (lpData == nullptr || (nSize != 1 && nSize != 2 && nSize != 4 && nSize != 8)) return {};
    uint64_t bits = 0;
    // Bytes are zero-extended, so for 1, 2 or 4 bytes the value read is never negative: FF FF
    // gives 65535, not -1.
    for (int32_t i = 0; i < nSize; ++i) bits |= uint64_t{lpData[i]} << (8 * i);
    return FormatScaledDecimal(static_cast<int64_t>(bits), 8, DefaultDecimalSeparator());
}

namespace {

const TSDKCodecNameRegistrar kMillimetreDotsName(SetMillimetreDots, GetMillimetreDots, "MmToDots",
                                                 "millimetres in the file (a decimal), dots in the record: times "
                                                 "8, rounded (a tie to the even dot), little-endian");

}  // namespace

TSDKRAMFieldDynArray LabelElementFields(bool WithPositionCodec)
{
    return ElementFields(kElementColumnNames, kElementFirstUnplacedColumn, WithPositionCodec);
}

TSDKRAMFieldDynArray SaveLabelElementFields()
{
    constexpr size_t kPlacedColumns = 13;  // ElementType1 .. DeviceAlign
    return ElementFields(kSaveLabelColumnNames, kPlacedColumns, true);
}

}  // namespace scalink
