#include "items/commodity/plu_fused_row.h"

#include "items/bare_digits.h"
#include "items/commodity/plu_layout.h"
#include "items/decimal_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scalink {
namespace {

// The tab that ends the value starting at P (the row's copy ends in one), and whether the bytes
// before it all lie in 0x01..0x7F, which the plain-ASCII shortcuts need.
inline const uint8_t* FindTab(const uint8_t* p, bool& PlainAscii)
{
#if defined(__SSE2__)
    uint32_t outside = 0;
    for (;; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto tabs = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
        // A byte's top bit, or all of them for a zero byte.
        const auto notAscii =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
        if (tabs != 0) {
            const uint32_t before = (tabs & (0 - tabs)) - 1;
            PlainAscii = (outside | (notAscii & before)) == 0;
            return p + __builtin_ctz(tabs);
        }
        outside |= notAscii;
    }
#else
    bool plain = true;
    for (; *p != '\t'; ++p) plain = plain && *p != 0 && *p < 0x80;
    PlainAscii = plain;
    return p;
#endif
}

inline const uint8_t* SkipDigits(const uint8_t* p)
{
    while (static_cast<unsigned>(*p) - '0' <= 9) ++p;
    return p;
}

// The bare digits at P read as a number (exact for up to 19 of them): the first byte after them.
inline const uint8_t* ReadDigits(const uint8_t* p, uint64_t& Value)
{
    // Most values (flags, counts, kinds) are one digit; the copy has bytes after its last tab.
    const unsigned first = static_cast<unsigned>(*p) - '0';
    if (first <= 9 && p[1] == '\t') {
        Value = first;
        return p + 1;
    }
    uint64_t value = 0;
    for (unsigned digit; (digit = static_cast<unsigned>(*p) - '0') <= 9; ++p) value = value * 10 + digit;
    Value = value;
    return p;
}

inline std::string_view Text(const uint8_t* from, const uint8_t* to)
{
    return {reinterpret_cast<const char*>(from), static_cast<size_t>(to - from)};
}

// The packed-decimal byte of 0..99.
constexpr auto kBCDPairs = [] {
    std::array<uint8_t, 100> pairs{};
    for (unsigned i = 0; i < 100; ++i) pairs[i] = static_cast<uint8_t>((i / 10) << 4 | (i % 10));
    return pairs;
}();

// Value, of at most 2 * Size digits, into a field of Size bytes that holds zeros, as
// TMySysData::SetBCDValue packs it: two digits a byte, from the right.
inline void PackIntoZeros(uint64_t Value, uint8_t* Data, int32_t Size)
{
    for (int32_t i = Size - 1; Value != 0; --i) {
        Data[i] = kBCDPairs[Value % 100];
        Value /= 100;
    }
}

// The digits [From, To) with their leading zeros dropped packed, when they fit its Size bytes, into
// a field that holds zeros, as PackIntoZeros packs their value; false when they do not fit.
inline bool PackDigitsIntoZeros(const uint8_t* From, const uint8_t* To, uint8_t* Data, int32_t Size)
{
    while (From != To && *From == '0') ++From;
    if (Size <= 0 || To - From > 2 * static_cast<ptrdiff_t>(Size)) return false;
    uint8_t* byte = Data + Size - 1;
    for (; To - From >= 2; To -= 2) *byte-- = static_cast<uint8_t>((To[-2] - '0') << 4 | (To[-1] - '0'));
    if (To != From) *byte = static_cast<uint8_t>(*From - '0');
    return true;
}

// A plain decimal at P (digits, optionally the separator and at most Places digits, 18 digits in
// all at most counting the Places), the form the price and tax-rate shortcuts take, as its value
// times 10^Places; Digits is the count of digits that value is written with. The tab after it, or
// null for any other form.
inline const uint8_t* ReadScaled(const uint8_t* p, uint8_t Separator, size_t Places, uint64_t& Value, size_t& Digits)
{
    uint64_t whole, fraction = 0;
    const uint8_t* end = ReadDigits(p, whole);
    const auto wholeDigits = static_cast<size_t>(end - p);
    size_t decimals = 0;
    if (*end == Separator) {
        const uint8_t* from = end + 1;
        end = ReadDigits(from, fraction);
        decimals = static_cast<size_t>(end - from);
    }
    if (*end != '\t' || wholeDigits == 0 || decimals > Places || wholeDigits + Places > 18) return nullptr;
    Value = whole * kDecimalPowers[Places] + fraction * kDecimalPowers[Places - decimals];
    Digits = wholeDigits + Places;
    return end;
}

// The plain-ASCII or the UTF-8 shortcut of Field for Value; false when it does not take it.
inline bool FieldShortcut(const TSDKRAMFieldInfo& Field, std::string_view Value, bool PlainAscii, uint8_t* Data,
                          int32_t Size, uint32_t CodePage, bool KeepsAscii)
{
    return PlainAscii ? Field.ImportAscii && Field.ImportAscii(Value, Data, Size, KeepsAscii)
                      : Field.ImportUtf8 && Field.ImportUtf8(Value, Data, Size, CodePage);
}

// Whether Value has at most 2 * Size digits, so that it packs whole.
inline bool FitsBCD(uint64_t Value, int32_t Size)
{
    return Size > 0 && (Size >= 10 || Value < kDecimalPowers[static_cast<size_t>(2 * Size)]);
}

// What a row's values are encoded with.
struct TRowPass {
    uint8_t* Record;
    const TPLUCodecContext& Context;
    uint32_t CodePage;
    bool KeepsAscii;
    uint8_t Separator;
    size_t PricePlaces;

    // Column's value at P into the record: the tab after it, or null when the one pass does not
    // take it.
    // Inlined into the row's loop: a call per column costs as much as the commonest values' encoding.
    __attribute__((always_inline)) inline const uint8_t* Encode(const TPLUFusedColumn& Column, const uint8_t* p, const uint8_t* End) const
    {
        uint8_t* data = Record + Column.Offset;
        const int32_t size = Column.Size;
        const uint8_t* q;
        bool plain = true;
        uint64_t value;
        size_t digits;
        switch (Column.Codec) {
        case TPLUStepCodec::Bin1:
        case TPLUStepCodec::Bin2:
        case TPLUStepCodec::Bin4:
            q = ReadDigits(p, value);
            digits = static_cast<size_t>(q - p);
            if (*q != '\t' || digits == 0 || digits > 9) return nullptr;
            if (Column.Codec == TPLUStepCodec::Bin4) {
                data[0] = static_cast<uint8_t>(value >> 24);
                data[1] = static_cast<uint8_t>(value >> 16);
                data[2] = static_cast<uint8_t>(value >> 8);
                data[3] = static_cast<uint8_t>(value);
            } else if (Column.Codec == TPLUStepCodec::Bin2) {
                data[0] = static_cast<uint8_t>(value >> 8);
                data[1] = static_cast<uint8_t>(value);
            } else {
                data[0] = static_cast<uint8_t>(value);
            }
            return q;
        case TPLUStepCodec::BCD:
            q = SkipDigits(p);
            digits = static_cast<size_t>(q - p);
            if (*q != '\t' || digits == 0 || digits > 18 || !PackDigitsIntoZeros(p, q, data, size)) return nullptr;
            return q;
        case TPLUStepCodec::PLUNumber:
            // A number the codec rejects (0, above 999999) rejects the row: the general path says so.
            q = ReadDigits(p, value);
            digits = static_cast<size_t>(q - p);
            if (*q != '\t' || digits == 0 || digits > 9 || value == 0 || value > 999999 ||
                !PackDigitsIntoZeros(p, q, data, size)) {
                return nullptr;
            }
            return q;
        case TPLUStepCodec::Price:
            if (PricePlaces > 9 || !(q = ReadScaled(p, Separator, PricePlaces, value, digits))) return nullptr;
            if (size > 0) {
                if (!FitsBCD(value, size)) return nullptr;
                PackIntoZeros(value, data, size);
            }
            return q;
        case TPLUStepCodec::TaxRate:
            if (!(q = ReadScaled(p, Separator, 2, value, digits))) return nullptr;
            if (size >= 2) {
                data[0] = static_cast<uint8_t>(value >> 8);
                data[1] = static_cast<uint8_t>(value);
            }
            return q;
        case TPLUStepCodec::DateTime:
            q = p + 19;
            if (size != 6 || End - p < 19 || *q != '\t' || !TPLUCodecs::ImportFullFormDateTime(Text(p, q), data))
                return nullptr;
            return q;
        case TPLUStepCodec::Zero:
            // The record holds zeros there already: no other column writes these bytes.
            return FindTab(p, plain);
        case TPLUStepCodec::ASC:
            q = FindTab(p, plain);
            if (plain && KeepsAscii && size > 0) {
                std::memcpy(data, p, std::min(static_cast<size_t>(q - p), static_cast<size_t>(size)));
            } else if (!(plain ? TMySysData::SetASCAscii(Text(p, q), data, size, KeepsAscii)
                               : TMySysData::SetASCUtf8(Text(p, q), data, size, CodePage))) {
                return nullptr;
            }
            break;
        case TPLUStepCodec::Name:
            q = FindTab(p, plain);
            if (Column.SpillName && !plain && Column.Field->ImportUtf8 == &TPLUCodecs::ImportNameUtf8) {
                // Name1 going on into NameExpand: the name is encoded once for both.
                return TPLUCodecs::ImportNameUtf8Spilling(Text(p, q), data, size, Record + kPLUNameExpandOffset8,
                                                          CodePage)
                           ? q
                           : nullptr;
            }
            if (!(plain ? TPLUCodecs::ImportNameAscii(Text(p, q), data, size, KeepsAscii)
                        : TPLUCodecs::ImportNameUtf8(Text(p, q), data, size, CodePage))) {
                return nullptr;
            }
            break;
        case TPLUStepCodec::Other:
            q = FindTab(p, plain);
            if (!FieldShortcut(*Column.Field, Text(p, q), plain, data, size, CodePage, KeepsAscii) ||
                (Context.Flag && *Context.Flag == srNext)) {
                return nullptr;
            }
            break;
        case TPLUStepCodec::Skip: return FindTab(p, plain);
        default: return nullptr;
        }
        // Only text goes on into NameExpand.
        if (Column.SpillName && !FieldShortcut(*Column.Field, Text(p, q), plain, Record + kPLUNameExpandOffset8,
                                               kPLUNameExpandSize, CodePage, KeepsAscii)) {
            return nullptr;
        }
        return q;
    }
};

}  // namespace

std::vector<TPLUFusedColumn> FusePLUColumns(const std::vector<TPLUColumnStep>& Plan, size_t ColumnCount,
                                            size_t RecordSize)
{
    std::vector<TPLUFusedColumn> columns(ColumnCount, TPLUFusedColumn{TPLUStepCodec::Skip, false, 0, 0, nullptr});
    std::vector<std::pair<size_t, size_t>> ranges;
    const auto place = [&](int32_t offset, int32_t size) {
        if (offset < 0 || size < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > RecordSize) return false;
        if (size > 0) ranges.emplace_back(static_cast<size_t>(offset), static_cast<size_t>(offset + size));
        return true;
    };
    for (const TPLUColumnStep& step : Plan) {
        if (step.Column >= ColumnCount || columns[step.Column].Codec != TPLUStepCodec::Skip ||
            step.Codec >= TPLUStepCodec::Skip || !place(step.Offset, step.Size)) {
            return {};
        }
        if (step.SpillName && !place(kPLUNameExpandOffset8, kPLUNameExpandSize)) return {};
        // Only the text codecs spill (Name1 is a name): any other one is left to the general path.
        if (step.SpillName && step.Codec != TPLUStepCodec::Name && step.Codec != TPLUStepCodec::ASC &&
            step.Codec != TPLUStepCodec::Other) {
            return {};
        }
        TPLUStepCodec codec = step.Codec;
        if (codec == TPLUStepCodec::BIN) {
            // A BIN field of another size is no number's bytes the one pass writes.
            if (step.Size != 1 && step.Size != 2 && step.Size != 4) return {};
            codec = step.Size == 1 ? TPLUStepCodec::Bin1 : step.Size == 2 ? TPLUStepCodec::Bin2 : TPLUStepCodec::Bin4;
        }
        columns[step.Column] = TPLUFusedColumn{codec, step.SpillName, step.Offset, step.Size, step.Field};
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second) return {};
    }
    return columns;
}

bool EncodePLURowFused(std::span<const uint8_t> Line, std::span<const TPLUFusedColumn> Columns, uint8_t* Record,
                       const TPLUCodecContext& Context, uint32_t CodePage, bool KeepsAscii,
                       std::vector<uint8_t>& Scratch)
{
    const size_t length = Line.size();
    const char16_t separator = Context.DecimalSeparator;
    if (length == 0 || Columns.empty() || separator == 0 || separator > 0x7F || separator == '\t' ||
        (separator >= '0' && separator <= '9')) {
        return false;
    }
    TRowPass pass{Record, Context, CodePage, KeepsAscii, static_cast<uint8_t>(separator), 0};
    while (pass.PricePlaces <= 9 &&
           static_cast<uint64_t>(Context.UnitPriceMultiple) != kDecimalPowers[pass.PricePlaces]) {
        ++pass.PricePlaces;
    }
    // The row is read from a copy that ends in a tab and sixteen more bytes: every value then ends
    // at a tab, and sixteen bytes can be loaded from any place up to it.
    if (Scratch.size() < length + 17) Scratch.resize(length + 17);
    uint8_t* row = Scratch.data();
    std::memcpy(row, Line.data(), length);
    row[length] = '\t';
    const uint8_t* const end = row + length;
    const uint8_t* p = row;
    // Every value but the last ends at a tab of the row, the last at the one the copy added.
    const size_t last = Columns.size() - 1;
    for (size_t c = 0; c < last; ++c) {
        const uint8_t* q = pass.Encode(Columns[c], p, end);
        if (q == nullptr || q == end) return false;
        p = q + 1;
    }
    return pass.Encode(Columns[last], p, end) == end;
}

}  // namespace scalink
