// One PLU deleted on the scale by its number (data type 30, action ptDown).
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdPLUDeleteByNumber = 0x9002;

class TSDKSttpPLU_Delete_Item : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpPLU_Delete_Item(TSDKTaskContext* SttpProtocol);

    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    // The other actions transfer nothing: the task ends with 257.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
};

}  // namespace scalink
