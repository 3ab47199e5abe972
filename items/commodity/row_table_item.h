// The common flow of the supplier and nutrition tables: one record per import row and one packet
// per record, confirmed under the retry rule, in the manner of the PLU item.
#pragma once

#include "items/custom_item.h"

namespace scalink {

struct RowTableLayout {
    int32_t RecordSize;
    uint16_t DownCmd;
    uint16_t UpCmd;
    uint16_t DelCmd;
    int CountSlot;  // position of the table's count in the record-count answer
    TSDKRAMFieldDynArray (*Fields)();
};

class RowTableItem : public TSDKSttpCustomItem {
public:
    RowTableItem(TSDKTaskContext* SttpProtocol, const RowTableLayout& Layout);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

private:
    const RowTableLayout& FLayout;
};

// One task moves at most this many rows.
inline constexpr int32_t kMaxRowsPerTask = 20000;

}  // namespace scalink
