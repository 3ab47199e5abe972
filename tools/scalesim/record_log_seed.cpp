/*
 * Fills a simulated scale's sales, price-change and operation logs with generated records. Each
 * seeding function picks products from a fixed table with a linear congruential sequence that is
 * seeded from the count and the scale's address. Records are keyed from the log's current count
 * on, so a further call appends to the log. Sale and 32-byte price-change layouts follow the
 * scale's PLU-number digits, names use its code page, and the 256-byte price-change form writes
 * prices in its unit-price decimals.
 */
#include "tools/scalesim/record_log_seed.h"

#include "items/code_page.h"
#include "tools/scalesim/record_log_handlers.h"
#include "tools/scalesim/sim_scale.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace scalink::sim {
namespace {

// One generated product; its position in kProducts plus one serves as its PLU number.
struct TProduct {
    const char16_t* Name;
    uint32_t UnitPrice;  // cents per kilogram, or per piece when ByPiece
    bool ByPiece;
    uint16_t Department;
};

constexpr TProduct kProducts[] = {
    {u"Apples Gala", 349, false, 1},    {u"Bananas", 199, false, 1},        {u"Pork ribs", 1290, false, 2},
    {u"Chicken breast", 899, false, 2}, {u"Salmon fillet", 2490, false, 3}, {u"Emmental", 1980, false, 4},
    {u"Sourdough loaf", 420, true, 5},  {u"Olives mixed", 1450, false, 4},  {u"苹果", 598, false, 1},
    {u"五花肉", 2680, false, 2},        {u"Croissant", 135, true, 5},       {u"Tomatoes vine", 379, false, 1},
};

// Writes the low size bytes of value big-endian, most significant first; higher bytes are dropped.
void PutBE(uint8_t* at, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<uint8_t>(value);
}

// Packs the last two decimal digits into one byte with tens in the high nibble: 47 gives 0x47, and
// 123 gives 0x23.
uint8_t BCD(int value)
{
    return static_cast<uint8_t>((value / 10 % 10) << 4 | value % 10);
}

// A small linear congruential sequence: deterministic and the same on every platform.
struct TSequence {
    uint32_t State;
    uint32_t Next(uint32_t bound)
    {
        // The low 8 bits, which have the shortest period under a power-of-two modulus, are dropped
        // before reducing by bound; bound must be nonzero.
        State = State * 1664525u + 1013904223u;
        return (State >> 8) % bound;
    }
};

// When sale number index was made: one every few minutes from 2026-11-30 07:00, the shop open
// from 7:00 to 21:00 every day; as year (two digits), month, day, hour, minute, second.
void SaleTime(uint32_t index, int out[6])
{
    using namespace std::chrono;
    // About three minutes per record plus index % 7 of jitter: index 10 gives 30 + 3 = 33 minutes.
    const uint32_t minutes = index * 3 + index % 7;
    // Each day has 14 * 60 = 840 open minutes, and whole multiples of that move to later days:
    // minute 900 is one day on at 8:00.
    const year_month_day date{sys_days{2026y / November / 30} + days{minutes / (14 * 60)}};
    const uint32_t inDay = minutes % (14 * 60);
    out[0] = static_cast<int>(date.year()) % 100;
    out[1] = static_cast<int>(static_cast<unsigned>(date.month()));
    out[2] = static_cast<int>(static_cast<unsigned>(date.day()));
    out[3] = 7 + static_cast<int>(inDay / 60);
    out[4] = static_cast<int>(inDay % 60);
    // Seconds depend on index alone, not on the minute.
    out[5] = static_cast<int>((index * 37) % 60);
}

// Cents as a BCD number of 12 digits in the scale's unit-price decimals.
void PutPrice(uint8_t* at, uint64_t cents, int decimals)
{
    uint64_t value = cents;
    // Rescales cents to the given decimals: with 3 decimals 349 becomes 3490, and with 1 decimal
    // it becomes 34 (truncated).
    for (int d = decimals; d > 2; --d) value *= 10;
    for (int d = decimals; d < 2; ++d) value /= 10;
    // Twelve digits as six BCD bytes, most significant first: 3490 gives 00 00 00 00 34 90. Any
    // digits above twelve are lost.
    for (int i = 5; i >= 0; --i, value /= 100) at[i] = BCD(static_cast<int>(value % 100));
}

}  // namespace

void SeedSales(TSimScale& scale, size_t count)
{
    // Any digit count other than 6 gets the 8-digit layout.
    const bool eight = ScaleLFCodeDigits(scale) != 6;
    const int32_t codePage = scale.Identity().CodePage;
    const uint32_t address = scale.Addr();
    TSequence random{static_cast<uint32_t>(count) ^ address};
    // Keys continue from the current record count, so a second call adds after the existing
    // records as long as those are keyed 0 to count - 1.
    const size_t start = scale.Store().Count(kKindSales);
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(start + i);
        const TProduct& product = kProducts[random.Next(std::size(kProducts))];
        // The twelve products give PLU numbers 1 to 12.
        const uint32_t lfCode = 1 + static_cast<uint32_t>(&product - kProducts);
        // A weighed sale is 150 to 1999 grams; a sale by piece has no weight and 1 to 6 pieces.
        const uint32_t weight = product.ByPiece ? 0 : 150 + random.Next(1850);  // grams
        const uint32_t pieces = product.ByPiece ? 1 + random.Next(6) : 0;
        const uint32_t total =
            product.ByPiece ? product.UnitPrice * pieces : (product.UnitPrice * weight + 500) / 1000;
        int when[6];
        SaleTime(index, when);

        TMyBytes record(128, 0);
        uint8_t* r = record.data();
        // Offsets of the 8-digit layout; the 6-digit one has a 3-byte BCD number and shifts the
        // rest one byte down, without the author, barcode and number-decimals fields.
        const int shift = eight ? 0 : 1;
        if (eight) {
            PutBE(r, lfCode, 4);
        } else {
            // In the 6-digit layout, PLU 12 becomes the BCD bytes 00 00 12.
            r[0] = BCD(static_cast<int>(lfCode / 10000));
            r[1] = BCD(static_cast<int>(lfCode / 100 % 100));
            r[2] = BCD(static_cast<int>(lfCode % 100));
        }
        PutBE(r + 4 - shift, product.UnitPrice, 4);
        PutBE(r + 8 - shift, total, 4);
        PutBE(r + 12 - shift, weight, 4);
        PutBE(r + 16 - shift, pieces, 4);
        r[20 - shift] = product.ByPiece ? 2 : 1;  // unit: 1 kg, 2 piece
        r[21 - shift] = 2;                        // price decimals
        PutBE(r + 22 - shift, 1 + random.Next(4), 2);
        for (int k = 0; k < 6; ++k) r[24 - shift + k] = BCD(when[k]);
        PutBE(r + 30 - shift, address, 4);
        const TMyBytes name = EncodeText(product.Name, codePage);
        // The encoded name is cut to 41 bytes; a shorter name leaves the rest zero.
        std::copy_n(name.begin(), std::min<size_t>(name.size(), 41), r + 34 - shift);
        PutBE(r + 75 - shift, product.Department, 2);
        if (eight) {
            const std::string author = "OP" + std::to_string(1 + index % 4);
            // The author, barcode and byte 119 are written only in the 8-digit layout, at
            // unshifted offsets.
            std::copy(author.begin(), author.end(), r + 77);
            char barcode[33];
            // The barcode is 21, the PLU number in five digits, then the total modulo 100000 in
            // five digits: PLU 2 with a total of 175 gives 210000200175.
            std::snprintf(barcode, sizeof barcode, "21%05u%05u", lfCode, total % 100000);
            std::copy_n(barcode, std::char_traits<char>::length(barcode), r + 87);
            r[119] = product.ByPiece ? 0 : 3;
        }
        scale.Store().Put(kKindSales, index, std::move(record));
    }
}

void SeedPriceChanges(TSimScale& scale, size_t count)
{
    const bool eight = ScaleLFCodeDigits(scale) != 6;
    const TSimIdentity identity = scale.Identity();
    TSequence random{static_cast<uint32_t>(count) * 7u ^ scale.Addr()};
    // Keys continue from the 256-byte form's count, and each key is written to both forms, so the
    // same key names the same change in each.
    const size_t start = scale.Store().Count(kKindPriceChanges45);
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(start + i);
        const TProduct& product = kProducts[random.Next(std::size(kProducts))];
        const uint32_t lfCode = 1 + static_cast<uint32_t>(&product - kProducts);
        const uint8_t src = static_cast<uint8_t>(1 + random.Next(2));   // 1 at the scale, 2 from the PC
        const uint8_t type = static_cast<uint8_t>(1 + random.Next(2));  // 1 new price, 2 discount
        // A discount takes off 10, 20, 30 or 40 percent; a new price adds 0 to 290 cents in steps
        // of 10.
        const uint32_t percent = type == 2 ? 10 + 10 * random.Next(4) : 0;
        const uint32_t newPrice =
            type == 2 ? product.UnitPrice * (100 - percent) / 100 : product.UnitPrice + 10 * random.Next(30);
        const uint8_t clerk = static_cast<uint8_t>(1 + random.Next(4));
        int when[6];
        // SaleTime with index * 11 puts consecutive changes roughly 33 minutes apart.
        SaleTime(index * 11, when);

        TMyBytes plain(32, 0);
        plain[0] = src;
        plain[1] = type;
        // The 8-digit layout puts the PLU number in four big-endian bytes, and the 6-digit one
        // puts it as ASCII digits in a seven-byte field, so the new price starts at offset 6 or 9.
        const int at = eight ? 6 : 9;
        if (eight) {
            PutBE(plain.data() + 2, lfCode, 4);
        } else {
            const std::string digits = std::to_string(lfCode);
            std::copy(digits.begin(), digits.end(), plain.begin() + 2);
        }
        PutBE(plain.data() + at, newPrice, 4);
        // The time fields here are plain binary values, not BCD as in sale records.
        for (int k = 0; k < 6; ++k) plain[static_cast<size_t>(at + 4 + k)] = static_cast<uint8_t>(when[k]);
        plain[static_cast<size_t>(at + 10)] = clerk;
        scale.Store().Put(kKindPriceChanges, index, std::move(plain));

        TMyBytes full(256, 0);
        uint8_t* r = full.data();
        r[0] = src;
        r[1] = type;
        PutBE(r + 2, lfCode, 4);
        PutBE(r + 6, newPrice, 4);
        for (int k = 0; k < 6; ++k) r[10 + k] = static_cast<uint8_t>(when[k]);
        r[16] = clerk;
        // grams sizes the totals written at 129 and 135; a piece counts as 1000 g, so those totals
        // equal the prices themselves.
        const uint32_t grams = product.ByPiece ? 1000 : 250 + random.Next(1500);
        PutPrice(r + 17, product.UnitPrice, identity.UnitPriceDot);
        PutPrice(r + 23, newPrice, identity.UnitPriceDot);
        const TMyBytes name = EncodeText(product.Name, identity.CodePage);
        // The encoded name is cut to 100 bytes.
        std::copy_n(name.begin(), std::min<size_t>(name.size(), 100), r + 29);
        PutPrice(r + 129, (uint64_t{newPrice} * grams + 500) / 1000, identity.UnitPriceDot);
        PutPrice(r + 135, (uint64_t{product.UnitPrice} * grams + 500) / 1000, identity.UnitPriceDot);
        scale.Store().Put(kKindPriceChanges45, index, std::move(full));
    }
}

void SeedOperationLog(TSimScale& scale, size_t count)
{
    // Commands a back office sends: PLU download, clock, identity, sales delete.
    static constexpr uint16_t kCommands[] = {0xD520, 0xD52F, 0x6551, 0xD552, 0x6554};
    TSequence random{static_cast<uint32_t>(count) * 13u ^ scale.Addr()};
    const size_t start = scale.Store().Count(kKindOperationLog);
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(start + i);
        TMyBytes record(32, 0);
        record[0] = 192;
        record[1] = 168;
        record[2] = 1;
        record[3] = static_cast<uint8_t>(20 + random.Next(3));
        // The second field holds a number from 49152 to 65535, the dynamic port range.
        PutBE(record.data() + 4, 49152 + random.Next(16384), 4);
        PutBE(record.data() + 8, kCommands[random.Next(std::size(kCommands))], 2);
        int when[6];
        // Operation-log times come from SaleTime with index * 5 and are stored as plain binary.
        SaleTime(index * 5, when);
        for (int k = 0; k < 6; ++k) record[static_cast<size_t>(10 + k)] = static_cast<uint8_t>(when[k]);
        scale.Store().Put(kKindOperationLog, index, std::move(record));
    }
}

}  // namespace scalink::sim
