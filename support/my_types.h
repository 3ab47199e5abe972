// Basic array types and the transfer-loop enumerations shared by every subsystem.
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scalink {

using TMyBytes = std::vector<uint8_t>;
using TMyBytesDynArray = std::vector<TMyBytes>;
using TMyIntegers = std::vector<int32_t>;
using TMyStrings = std::vector<std::u16string>;
using TMyStringsDynArray = std::vector<TMyStrings>;

// What an item's get-send-data step tells the transfer loop.
enum TSDKSttpSendResult : uint8_t { srNone = 0, srContinue = 1, srNext = 2, srExit = 3 };

// What an item's set-received-data step tells the transfer loop.
enum TSDKSttpRecvCheck : uint8_t {
    rcContinue = 0,
    rcRetry = 1,
    rcStop = 2,
    rcReRecv = 3,
    rcContinuePackage = 4,
    // The answer may be a late or repeated one: look, for a short while and without resending, for
    // another answer to the same packet, and judge that one (an empty answer when none came).
    rcPeekAnswer = 5
};

// One datagram received from some sender.
struct TBytesPack {
    std::u16string Addr;  // sender's IPv4 address as dotted text
    uint16_t Port = 0;
    TMyBytes Data;
};
using TBytesPackDynArray = std::vector<TBytesPack>;

// Where one line of an import file lies in the loaded file stream.
struct TSDKLineInfo {
    int32_t Offset = 0;
    int32_t Count = 0;
};
using TSDKLinesInfo = std::vector<TSDKLineInfo>;

using TSDKDevicesRawData = std::vector<TSDKDeviceRawData>;

}  // namespace scalink
