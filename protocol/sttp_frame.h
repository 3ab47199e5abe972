// The Sttp frame: 14-byte header with its own checksum, optional data, CRC-16/XMODEM over the data.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>

namespace scalink {

constexpr uint16_t kSttpSign = 0xF400;
constexpr size_t kSttpHeaderSize = 14;

// Commands every item shares.
constexpr uint16_t kCmdIdentity = 0x6551;     // PC -> scale, data "SYNCSTTP"
constexpr uint16_t kCmdRecordCount = 0x6552;  // PC -> scale and answer, 20 bytes of counts
constexpr uint16_t kCmdSuccess = 0x7D1C;      // scale -> PC, Param echoes the request
constexpr uint16_t kCmdError = 0x7D1F;        // scale -> PC, one data byte: the reason

// A parsed header, values in host byte order. Naturally aligned: it is never copied as bytes, and
// aligned fields can be bound to references (map look-ups, comparisons) without undefined behaviour.
struct TSttpHeadInfo {
    uint16_t Sign = 0;
    int32_t DeviceID = 0;
    uint8_t PackageNO = 0;
    uint16_t CMD = 0;
    uint16_t Param = 0;
    uint16_t DataLen = 0;
};

// Polynomial 0x1021, initial value 0, no reflection, no final XOR.
uint16_t Crc16Xmodem(const uint8_t* data, size_t len);

// The number a scale expects in DeviceID, from the 16-byte ADeviceNo of its identity answer: trimmed
// of spaces and control characters, the last 8 characters read as a decimal integer, else 0.
int32_t GetDeviceNumber(const uint8_t* ADeviceNo16);

// A frame that arrived whole but was changed on the way: its header checksum is wrong, or its size
// agrees with its DataLen and the CRC over its data is wrong. Frames shorter than a header or cut
// short are not judged here: the items report those as short answers.
bool IsDamagedFrame(const uint8_t* Data, size_t Len);

class TSttpProtocol {
public:
    static TMyBytes Package(uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param, uint8_t PackageNO,
                            const TMyBytes& Data);
    static TMyBytes Package(uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param, uint8_t PackageNO,
                            const void* lpData, uint32_t Len);
    // Package() built in Out, reusing its memory: the header followed by Len zero bytes, returned
    // for the caller to fill, then SealPackage(Out) to put the CRC behind them.
    static uint8_t* StartPackage(TMyBytes& Out, uint16_t Sign, int32_t DeviceID, uint16_t CMD, uint16_t Param,
                                 uint8_t PackageNO, uint32_t Len);
    static void SealPackage(TMyBytes& Out);
    // The DataLen of HeadInfo is ignored; the length of Data is used.
    static TMyBytes Package(const TSttpHeadInfo& HeadInfo, const TMyBytes& Data);

    // All zeros for fewer than 14 bytes; neither checksum is verified.
    static TSttpHeadInfo GetHeadInfo(const TMyBytes& SttpData);
    // Header checksum and data CRC; DataLen is not compared with the real length.
    static bool CheckPackage(const TMyBytes& SttpData);
    // The bytes between header and CRC, by the real length; empty for 16 bytes or fewer.
    static TMyBytes GetData(const TMyBytes& SttpData);

    static int32_t GetDeviceNumber(const uint8_t* ADeviceNo16) { return scalink::GetDeviceNumber(ADeviceNo16); }
};

}  // namespace scalink
