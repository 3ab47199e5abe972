// The common flow of the department and custom barcode tables: every slot is sent, several records
// to a packet, answers are confirmed without comparing Param, and the upload numbers each exported
// line by its slot.
#pragma once

#include "items/commodity/table_steps.h"
#include "items/custom_item.h"

namespace scalink {

struct SlotTableLayout {
    uint16_t DownCmd;
    uint16_t UpCmd;
    SlotPacking Packing;
    TSDKRAMFieldDynArray (*Fields)();
};

class SlotTableItem : public TSDKSttpCustomItem {
public:
    SlotTableItem(TSDKTaskContext* SttpProtocol, const SlotTableLayout& Layout);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    TMyBytesDynArray FImportDatas;  // packet payloads

private:
    const SlotTableLayout& FLayout;
};

}  // namespace scalink
