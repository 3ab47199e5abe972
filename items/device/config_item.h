// The scale's configuration file (data type 49), moved whole in either direction and deleted. Its
// numbers are little-endian. The download and the delete are those of every chunked file; the
// upload asks with request 0 for the size and with request k for the number k and the k-th piece of
// 1020 bytes, and writes the scale's bytes alone into the export file.
#pragma once

#include "items/commodity/chunked_file_item.h"

namespace scalink {

class TSDKSttpConfigItem : public ChunkedFileItem {
public:
    explicit TSDKSttpConfigItem(TSDKTaskContext* SttpProtocol);

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

private:
    uint32_t FRefusal = 0;  // reported instead of sending the file when not 0
    int64_t FWritten = 0;   // upload: bytes written to the export file
};

inline constexpr uint16_t kCmdConfigDown = 0x8003;
inline constexpr uint16_t kCmdConfigUp = 0x9003;
inline constexpr uint16_t kCmdConfigDel = 0xA003;
inline constexpr int32_t kConfigUpPiece = 1020;

}  // namespace scalink
