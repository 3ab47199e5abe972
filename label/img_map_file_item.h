// The image map file (data type 40): sent as a size header and numbered 1024-byte chunks, deleted
// with one request, and uploaded in 1020-byte pieces after a request that answers its size.
#pragma once

#include "items/commodity/chunked_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdImgMapDown = 0x401A;
inline constexpr uint16_t kCmdImgMapDelete = 0x401B;
inline constexpr uint16_t kCmdImgMapUp = 0x6537;

class TSDKSttpImgMapFileItem : public ChunkedFileItem {
public:
    explicit TSDKSttpImgMapFileItem(TSDKTaskContext* SttpProtocol);

    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

private:
    int64_t FWritten = 0;  // map bytes written to the export file
};

}  // namespace scalink
