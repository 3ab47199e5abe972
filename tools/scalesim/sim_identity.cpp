/*
 * Fills the fixed-layout device-info record a scale answers with from a TSimIdentity. Numbers are
 * written big-endian by PutBE, whose width comes from the array field's type. Text is written by
 * PutText, which copies at most the field's length. The context part alone is written
 * little-endian. An empty device number or MAC is replaced by one made from the address, or from
 * the last octet and the port for a scale off port 7001.
 */
#include "tools/scalesim/sim_identity.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace scalink::sim {

namespace {

template <size_t N>
void PutBE(uint8_t (&field)[N], uint32_t value)
{
    // For N = 2 and 0x1500 the bytes are 0x15, 0x00; bits above N bytes are dropped.
    for (size_t i = 0; i < N; ++i) field[N - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

template <size_t N>
void PutText(uint8_t (&field)[N], const std::string& text)
{
    // No terminator is copied. Longer text is cut, and shorter text leaves the field's remaining
    // bytes as they were.
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

void PutLE(uint8_t* p, uint64_t value, size_t n)
{
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::string DefaultDeviceNo(uint32_t addr)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08u", addr & 0xFFFFFFu);
    return buf;
}

std::string DefaultMacAddr(uint32_t addr)
{
    char buf[18];
    std::snprintf(buf, sizeof buf, "00:5C:A1:%02X:%02X:%02X", (addr >> 16) & 0xFFu, (addr >> 8) & 0xFFu, addr & 0xFFu);
    return buf;
}

std::string DefaultDeviceNo(uint32_t addr, uint16_t udpPort)
{
    if (udpPort == 7001) return DefaultDeviceNo(addr);
    return DefaultDeviceNo(((addr & 0xFFu) << 16) | udpPort);
}

std::string DefaultMacAddr(uint32_t addr, uint16_t udpPort)
{
    if (udpPort == 7001) return DefaultMacAddr(addr);
    return DefaultMacAddr(((addr & 0xFFu) << 16) | udpPort);
}

TSDKSttpDeviceInfo BuildDeviceInfo(const TSimIdentity& id, uint32_t addr, uint16_t udpPort)
{
    // Zero-initialised, so the bytes past text that was cut and every field not written stay zero.
    TSDKSttpDeviceInfo d{};
    PutText(d.AFlag, id.Flag);
    PutText(d.ADeviceNo, id.DeviceNo.empty() ? DefaultDeviceNo(addr, udpPort) : id.DeviceNo);
    PutBE(d.AVersion, id.Version);
    PutBE(d.AIP, addr);
    d.ALanguage = id.Language;
    d.AUnitPriceDot = id.UnitPriceDot;
    d.AAmountDot = id.AmountDot;
    d.AWeightDot = id.WeightDot;
    d.ADiscountDot = id.DiscountDot;
    d.AKeyType = id.KeyType;
    d.ALcdType = id.LcdType;
    d.ALcdMode = id.LcdMode;
    PutBE(d.APLUStorage, id.PLUStorage);
    PutBE(d.ANote1Storage, id.Note1Storage);
    PutBE(d.ANote2Storage, id.Note2Storage);
    PutBE(d.ANote3Storage, id.Note3Storage);
    PutBE(d.ANote4Storage, id.Note4Storage);
    PutBE(d.AElementStorage, id.ElementStorage);
    PutBE(d.APreKeyNum, id.PreKeyNum);
    d.ABoardType = id.BoardType;
    std::memcpy(d.APrintEnableDate, id.PrintEnableDate.data(), sizeof d.APrintEnableDate);
    PutBE(d.APrintLength, static_cast<uint32_t>(id.PrintLength));
    PutBE(d.ALabelPage, id.LabelPage);
    d.AEthernetMode = id.EthernetMode;
    PutText(d.AMacAddr, id.MacAddr.empty() ? DefaultMacAddr(addr, udpPort) : id.MacAddr);
    // The context is the one little-endian part of the record (x86 order, as the scale writes it).
    auto* context = reinterpret_cast<uint8_t*>(&d.AContext);
    PutLE(context, static_cast<uint32_t>(id.CodePage), 4);
    // Stores the double's bit pattern, not a converted number.
    PutLE(context + 4, std::bit_cast<uint64_t>(id.LastSyncDateTime), 8);
    std::memcpy(d.AContext.Reserve, id.ContextReserve.data(), sizeof d.AContext.Reserve);
    return d;
}

}  // namespace scalink::sim
