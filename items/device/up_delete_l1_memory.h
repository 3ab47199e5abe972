// Clearing the scale's level-1 record memory (data type 4102): one delete request.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdDeleteL1Memory = 0xD546;

class TSDKSttpUpDeleteL1Memory : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpUpDeleteL1Memory(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;
};

}  // namespace scalink
