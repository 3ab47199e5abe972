#include "protocol/sttp_frame.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scalink {

namespace {

void PutBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint8_t HeaderChecksum(const uint8_t* p)
{
    static_assert(kSttpHeaderSize == 14);
    if constexpr (std::endian::native == std::endian::little) {
        // Bytes 0..7 and 8..12 (read as 5..12 with the three low ones shifted out), summed in
        // 16-bit lanes and the lanes added up by one multiplication.
        uint64_t low, high;
        std::memcpy(&low, p, 8);
        std::memcpy(&high, p + 5, 8);
        high >>= 24;
        constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
        const uint64_t lanes = (low & kEvenBytes) + (low >> 8 & kEvenBytes) + (high & kEvenBytes) + (high >> 8 & kEvenBytes);
        return static_cast<uint8_t>((lanes * 0x0001000100010001u) >> 48);
    }
    unsigned sum = 0;
    for (size_t i = 0; i < kSttpHeaderSize - 1; ++i) sum += p[i];
    return static_cast<uint8_t>(sum);
}

}  // namespace

namespace {

// Table-driven CRC, eight bytes per step ("slicing by 8"): Tables[k][b] is the CRC register after
// the byte b followed by k zero bytes, so the eight lookups of one step can be combined by XOR.
// Every download packet carries 512 or more data bytes.
using TCrcTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr TCrcTables MakeCrc16XmodemTables()
{
    TCrcTables tables{};
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t crc = static_cast<uint16_t>(value << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        tables[0][value] = crc;
    }
    for (size_t k = 1; k < tables.size(); ++k) {
        for (unsigned value = 0; value < 256; ++value) {
            const uint16_t prev = tables[k - 1][value];
            tables[k][value] = static_cast<uint16_t>((prev << 8) ^ tables[0][prev >> 8]);
        }
    }
    return tables;
}

constexpr TCrcTables kCrcTables = MakeCrc16XmodemTables();

uint16_t Crc16XmodemTable(uint16_t crc, const uint8_t* data, size_t len)
{
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        const uint8_t* p = data + i;
        crc = static_cast<uint16_t>(kCrcTables[7][p[0] ^ (crc >> 8)] ^ kCrcTables[6][p[1] ^ (crc & 0xFF)] ^
                                    kCrcTables[5][p[2]] ^ kCrcTables[4][p[3]] ^ kCrcTables[3][p[4]] ^
                                    kCrcTables[2][p[5]] ^ kCrcTables[1][p[6]] ^ kCrcTables[0][p[7]]);
    }
    for (; i < len; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kCrcTables[0][((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

#if defined(__x86_64__)

// x^n mod P(x) for the CRC polynomial P = x^16 + 0x1021.
constexpr uint64_t XPowModPoly(unsigned n)
{
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x11021;
    }
    return r;
}

// Sixteen bytes as one big-endian 128-bit number: loaded and byte-reversed in two instructions.
__attribute__((target("ssse3"))) inline __m128i LoadBigEndian128(const uint8_t* p)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                            _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

// The CRC is M(x) * x^16 mod P, M the data with its first byte's top bit as the highest power.
// Carry-less multiplication folds the data 16 bytes at a time into a 128-bit remainder A that is
// congruent to it modulo P: appending a block B turns A into A * x^128 + B, and
// A * x^128 = Ahigh * x^192 + Alow * x^128, with both powers replaced by their 16-bit residues.
// A is then folded to 64 bits, whose own CRC is the CRC of the data; the bytes after the last
// whole block continue from it on the table.
// A * x^k + B for the residues of x^(k+64) (high half of Fold) and x^k (low half).
__attribute__((target("pclmul"))) inline __m128i FoldInto(__m128i a, __m128i fold, __m128i b)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, fold, 0x11), _mm_clmulepi64_si128(a, fold, 0x00)), b);
}

__attribute__((target("pclmul,ssse3"))) uint16_t Crc16XmodemClmul(const uint8_t* data, size_t len)
{
    const auto load = LoadBigEndian128;
    const __m128i fold128 = _mm_set_epi64x(XPowModPoly(192), XPowModPoly(128));
    const __m128i fold64 = _mm_set_epi64x(0, XPowModPoly(64));
    const size_t whole = len & ~size_t{15};
    __m128i a = load(data);
    size_t i = 16;
    if (whole >= 128) {
        // Four remainders, each over every fourth block, folded 64 bytes ahead at a time (four
        // independent chains instead of one), then folded into one another.
        const __m128i fold512 = _mm_set_epi64x(XPowModPoly(576), XPowModPoly(512));
        __m128i b = load(data + 16), c = load(data + 32), d = load(data + 48);
        for (i = 64; i + 64 <= whole; i += 64) {
            a = FoldInto(a, fold512, load(data + i));
            b = FoldInto(b, fold512, load(data + i + 16));
            c = FoldInto(c, fold512, load(data + i + 32));
            d = FoldInto(d, fold512, load(data + i + 48));
        }
        a = FoldInto(FoldInto(FoldInto(a, fold128, b), fold128, c), fold128, d);
    }
    for (; i < whole; i += 16) a = FoldInto(a, fold128, load(data + i));
    // 128 bits to below 80, then below 64.
    __m128i t = _mm_xor_si128(_mm_clmulepi64_si128(a, fold64, 0x01), _mm_move_epi64(a));
    t = _mm_xor_si128(_mm_clmulepi64_si128(t, fold64, 0x01), _mm_move_epi64(t));
    const uint64_t rest = __builtin_bswap64(static_cast<uint64_t>(_mm_cvtsi128_si64(t)));
    uint8_t restBytes[8];
    std::memcpy(restBytes, &rest, 8);
    const uint16_t crc = Crc16XmodemTable(0, restBytes, 8);
    return Crc16XmodemTable(crc, data + whole, len - whole);
}

bool HasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return has;
}

#endif

}  // namespace

uint16_t Crc16Xmodem(const uint8_t* data, size_t len)
{
#if defined(__x86_64__)
    if (len >= 16 && HasClmul()) return Crc16XmodemClmul(data, len);
#endif
    return Crc16XmodemTable(0, data, len);
}

int32_t GetDeviceNumber(const uint8_t* ADeviceNo16)
{
    std::string text(reinterpret_cast<const char*>(ADeviceNo16), 16);
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    if (last - first > 8) first = last - 8;
    text = text.substr(first, last - first);

    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    int32_t value = 0;  // at most 8 digits: no overflow
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

uint8_t* TSttpProtocol::StartPackage(TMyBytes& Out, uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param,
                                     uint8_t PackageNO, uint32_t Len)
{
    Out.assign(Len > 0 ? size_t{Len} + 16 : kSttpHeaderSize, 0);
    uint8_t* p = Out.data();
    PutBE16(p + 0, Sign);
    const auto id = static_cast<uint32_t>(DeviceID);
    PutBE16(p + 2, static_cast<uint16_t>(id >> 16));
    PutBE16(p + 4, static_cast<uint16_t>(id));
    p[6] = PackageNO;
    PutBE16(p + 7, CMD);
    PutBE16(p + 9, Param);
    PutBE16(p + 11, static_cast<uint16_t>(Len));
    p[13] = HeaderChecksum(p);
    return p + kSttpHeaderSize;
}

void TSttpProtocol::SealPackage(TMyBytes& Out)
{
    if (Out.size() <= kSttpHeaderSize + 2) return;
    const size_t len = Out.size() - kSttpHeaderSize - 2;
    PutBE16(Out.data() + kSttpHeaderSize + len, Crc16Xmodem(Out.data() + kSttpHeaderSize, len));
}

TMyBytes TSttpProtocol::Package(uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param, uint8_t PackageNO,
                                const void* lpData, uint32_t Len)
{
    TMyBytes packet;
    uint8_t* data = StartPackage(packet, Sign, DeviceID, CMD, Param, PackageNO, Len);
    if (Len > 0) {
        std::memcpy(data, lpData, Len);
        SealPackage(packet);
    }
    return packet;
}

TMyBytes TSttpProtocol::Package(uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param, uint8_t PackageNO,
                                const TMyBytes& Data)
{
    return Package(Sign, DeviceID, CMD, Param, PackageNO, Data.data(), static_cast<uint32_t>(Data.size()));
}

TMyBytes TSttpProtocol::Package(const TSttpHeadInfo& HeadInfo, const TMyBytes& Data)
{
    return Package(HeadInfo.Sign, HeadInfo.DeviceID, HeadInfo.CMD, HeadInfo.Param, HeadInfo.PackageNO, Data);
}

TSttpHeadInfo TSttpProtocol::GetHeadInfo(const TMyBytes& SttpData)
{
    TSttpHeadInfo head;
    if (SttpData.size() < kSttpHeaderSize) return head;
    const uint8_t* p = SttpData.data();
    head.Sign = GetBE16(p);
    head.DeviceID = static_cast<int32_t>((uint32_t{GetBE16(p + 2)} << 16) | GetBE16(p + 4));
    head.PackageNO = p[6];
    head.CMD = GetBE16(p + 7);
    head.Param = GetBE16(p + 9);
    head.DataLen = GetBE16(p + 11);
    return head;
}

bool TSttpProtocol::CheckPackage(const TMyBytes& SttpData)
{
    if (SttpData.size() < kSttpHeaderSize) return false;
    if (HeaderChecksum(SttpData.data()) != SttpData[13]) return false;
    if (SttpData.size() == kSttpHeaderSize) return true;
    // A 15-byte packet has no room for a CRC after its data: it cannot be valid.
    if (SttpData.size() < kSttpHeaderSize + 2) return false;
    const size_t dataLen = SttpData.size() - kSttpHeaderSize - 2;
    return Crc16Xmodem(SttpData.data() + kSttpHeaderSize, dataLen) == GetBE16(SttpData.data() + SttpData.size() - 2);
}

bool IsDamagedFrame(const uint8_t* Data, size_t Len)
{
    if (Len < kSttpHeaderSize) return false;
    if (HeaderChecksum(Data) != Data[13]) return true;
    const size_t dataLen = GetBE16(Data + 11);
    if (dataLen == 0 || Len != kSttpHeaderSize + dataLen + 2) return false;
    return Crc16Xmodem(Data + kSttpHeaderSize, dataLen) != GetBE16(Data + Len - 2);
}

TMyBytes TSttpProtocol::GetData(const TMyBytes& SttpData)
{
    if (SttpData.size() <= 16) return {};
    return TMyBytes(SttpData.begin() + kSttpHeaderSize, SttpData.end() - 2);
}

}  // namespace scalink
