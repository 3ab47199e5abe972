// The scale's zipped log archive (data type 25): its length, then 2048-byte chunks appended to the
// export file as they come.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdLogArchiveLength = 0x5005;
inline constexpr uint16_t kCmdLogArchiveChunk = 0x5006;
inline constexpr int32_t kLogArchiveChunkSize = 2048;

class TSDKSttpUpLogFileZipItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpUpLogFileZipItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    // Index 0 asks for the length, index c for chunk c; index FTotal ends with progress 0.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    // Every chunk must come, whole and in order: an error answer, another command or a chunk cut
    // short ends the task with its code, never with 0 and a chunk missing.
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The steps for an archive of Size bytes: the length step, one per chunk, and the end.
    static int32_t StepsFor(uint32_t Size);

    bool GetLenTag = true;

private:
    uint32_t FArchiveSize = 0;
};

}  // namespace scalink
