// The scale's database file (data type 27): its size, 1024-byte chunks appended to the export
// file, and the scale's MD5 of the file checked against what was written.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdFileDB = 0x65F2;
inline constexpr int32_t kFileDBChunkSize = 1024;

class TSDKSttpFileDBItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpFileDBItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    // Index 0 asks for the size, 1 .. FTotal for the chunks, FTotal + 1 for the MD5; FTotal + 2
    // ends with progress 0.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    // Every step must be answered with its own Param: an error answer, another command or a chunk
    // cut short ends the task with its code; an MD5 that differs ends it with 274.
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

private:
    int64_t FFileSize = 0;
};

}  // namespace scalink
