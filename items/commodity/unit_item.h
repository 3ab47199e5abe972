// Units (data type 2): the 512-byte unit block, sent and received in one packet.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpUnitItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpUnitItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    TMyStringsDynArray GetStreamData;  // rows of the import file
    TMyBytes UnitData;                 // the block
};

}  // namespace scalink
