// Currencies (data type 42): 8 slots of 64 bytes placed by ID, all in one packet; upload answers are
// confirmed under the retry rule; delete clears the table.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpCurrencyItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpCurrencyItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    TMyBytesDynArray FImportDatas;
};

}  // namespace scalink
