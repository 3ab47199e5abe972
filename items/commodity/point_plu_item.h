// Point PLUs (data type 34): a list of PLU numbers, one a line, sent as 4-byte big-endian numbers,
// 256 to a packet; download only.
#pragma once

#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdPointPLUDown = 0x4012;
inline constexpr int32_t kPointPLUsPerPacket = 256;

class TSDKSttpPointPluItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpPointPluItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    // The scale has no upload of this list: the task ends with 257.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;

    TMyIntegers FNumbers;  // one per data line
};

// The number a line names: the whole trimmed line as a 32-bit decimal integer, else 0.
int32_t PointPLUNumber(const std::u16string& Line);

}  // namespace scalink
