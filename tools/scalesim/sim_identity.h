// The identity a scale answers with, and the 256-byte record built from it.
#pragma once

#include <scalink/scalink.h>

#include <array>
#include <cstdint>
#include <string>

namespace scalink::sim {

struct TSimIdentity {
    std::string Flag = "Q=Q";
    std::string DeviceNo;  // up to 16 characters; empty: 8 digits made from the scale's address
    uint16_t Version = 0x1500;
    uint8_t Language = 0;
    uint8_t UnitPriceDot = 2;
    uint8_t AmountDot = 2;
    uint8_t WeightDot = 3;
    uint8_t DiscountDot = 2;
    uint8_t KeyType = 0;
    uint8_t LcdType = 0;
    uint8_t LcdMode = 0;
    uint16_t PLUStorage = 4000;
    uint16_t Note1Storage = 1000;
    uint16_t Note2Storage = 1000;
    uint16_t Note3Storage = 1000;
    uint16_t Note4Storage = 1000;
    uint16_t ElementStorage = 200;
    uint16_t PreKeyNum = 72;
    uint8_t BoardType = 1;
    std::array<uint8_t, 7> PrintEnableDate{};
    int32_t PrintLength = 0;  // printed length in metres: 12345 is reported as PrinterKm 12.345
    uint32_t LabelPage = 0;
    uint8_t EthernetMode = 0;
    std::string MacAddr;  // up to 17 characters; empty: made from the scale's address
    int32_t CodePage = 936;
    double LastSyncDateTime = 0;
    std::array<uint8_t, 20> ContextReserve{};
};

// The identity record of a scale at addr (first octet most significant) on udpPort as it goes on the
// wire; an empty device number or MAC is made from both (see below).
TSDKSttpDeviceInfo BuildDeviceInfo(const TSimIdentity& identity, uint32_t addr, uint16_t udpPort = 7001);

// The defaults that depend on the address: device number "000NNNNN" and MAC "00:5C:A1:xx:yy:zz".
std::string DefaultDeviceNo(uint32_t addr);
std::string DefaultMacAddr(uint32_t addr);
// The same for a scale on another UDP port than 7001, which may share its address with other scales:
// made from the address's last octet and the port, so that each such scale has its own.
std::string DefaultDeviceNo(uint32_t addr, uint16_t udpPort);
std::string DefaultMacAddr(uint32_t addr, uint16_t udpPort);

}  // namespace scalink::sim
