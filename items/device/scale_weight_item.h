// The weight now on the scale (data type 23): one request, one export line.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdScaleWeight = 0x6561;

class TSDKSttpScaleWeightItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpScaleWeightItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    // A download sends nothing and ends without a report.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The weight's text from the answer's payload: a signed number (negated in 64 bits when byte
    // 1 is 1) when bit 0 of byte 0 is set, "-----" otherwise.
    static std::u16string WeightText(const uint8_t* Payload, size_t Length);
};

}  // namespace scalink
