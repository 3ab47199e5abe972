/*
 * Describes the PLU cache record's own fields, from offset 340 on, as a table of column name,
 * offset, size and codec. It turns each codec into the import and export converters that
 * AppendPLUHttpCacheFields adds to the field table after the shared entries.
 */
#include "httpcache/plu_http_cache_fields.h"

#include <cstring>

namespace scalink {
namespace {

// None gets null converters on both sides. One writes a fixed 1 on import and is read back as BIN.
enum class TCacheCodec : uint8_t { None, One, BIN, BCD };

// Offset and Size are byte positions in the record. The last entry, Reserve at 426 for 86 bytes,
// ends exactly at byte 512.
struct TCacheFieldSpec {
    const char16_t* ImportName;
    int16_t Offset;
    int16_t Size;
    TCacheCodec Codec;
};

// clang-format off
// The schedule prices are whole numbers in the smallest money unit, the times digit strings.
constexpr TCacheFieldSpec kOwnFields[] = {
    {u"protocolVarietas", 340, 2, TCacheCodec::One},
    {u"happyHourDiscountType", 342, 1, TCacheCodec::BIN},
    {u"hhdStep1Start", 343, 4, TCacheCodec::BIN},
    {u"hhdStep1End", 347, 4, TCacheCodec::BIN},
    {u"hhdStep1Price", 351, 6, TCacheCodec::BCD},
    {u"hhdStep2Start", 357, 4, TCacheCodec::BIN},
    {u"hhdStep2End", 361, 4, TCacheCodec::BIN},
    {u"hhdStep2Price", 365, 6, TCacheCodec::BCD},
    {u"hhdStartTime", 371, 6, TCacheCodec::BCD},
    {u"hhdEndTime", 377, 6, TCacheCodec::BCD},
    {u"hhdWeekMask", 383, 1, TCacheCodec::BIN},
    {u"normalDiscountType", 384, 1, TCacheCodec::BIN},
    {u"ndStep1Start", 385, 4, TCacheCodec::BIN},
    {u"ndStep1End", 389, 4, TCacheCodec::BIN},
    {u"ndStep1Price", 393, 6, TCacheCodec::BCD},
    {u"ndStep2Start", 399, 4, TCacheCodec::BIN},
    {u"ndStep2End", 403, 4, TCacheCodec::BIN},
    {u"ndStep2Price", 407, 6, TCacheCodec::BCD},
    {u"ndStartTime", 413, 6, TCacheCodec::BCD},
    {u"ndEndTime", 419, 6, TCacheCodec::BCD},
    {u"ndWeekMask", 425, 1, TCacheCodec::BIN},
    {u"Reserve", 426, 86, TCacheCodec::None},
};
// clang-format on
static_assert(kPLUHttpCacheSharedFields + std::size(kOwnFields) == kPLUHttpCacheFieldCount);

// protocolVarietas imports through the fixed writer, so whatever its column holds is ignored.
TSDKImportFun ImportFunOf(TCacheCodec codec)
{
    switch (codec) {
        case TCacheCodec::One:
            return &ImportProtocolVarietasOne;
        case TCacheCodec::BIN:
            return &TMySysData::SetBIN;
        case TCacheCodec::BCD:
            return &TMySysData::SetBCD;
        case TCacheCodec::None:
            break;
    }
    return nullptr;
}

// Export has no fixed-value form: protocolVarietas reads back as a plain BIN number.
TSDKExportFun ExportFunOf(TCacheCodec codec)
{
    switch (codec) {
        case TCacheCodec::One:
        case TCacheCodec::BIN:
            return &TMySysData::GetBIN;
        case TCacheCodec::BCD:
            return &TMySysData::GetBCD;
        case TCacheCodec::None:
            break;
    }
    return nullptr;
}

}  // namespace

// Entries are appended in table order, so after the 50 shared fields they become entries 50 to 71.
void AppendPLUHttpCacheFields(TSDKRAMFieldDynArray& Fields)
{
    for (const TCacheFieldSpec& spec : kOwnFields) {
        Fields.push_back(SetFieldInfo(spec.ImportName, ImportFunOf(spec.Codec), ExportFunOf(spec.Codec),
                                      spec.Offset, spec.Size));
    }
}

void ImportProtocolVarietasOne(const std::u16string&, uint8_t* lpData, int32_t nSize, uint32_t)
{
    // At least two bytes are needed. A shorter field, or a null buffer, is left untouched.
    if (lpData == nullptr || nSize < 2) return;
    std::memset(lpData, 0, static_cast<size_t>(nSize));
    // Only the last byte is set: size 2 gives 00 01, and size 4 would give 00 00 00 01.
    lpData[nSize - 1] = 1;
}

}  // namespace scalink
