// One PLU read by its number (data type 28) into an export file of the short PLU table.
#pragma once

#include "items/commodity/plu_by_number_item.h"

namespace scalink {

class TSDKSttpOnePLUItem : public PLUByNumberItem {
public:
    explicit TSDKSttpOnePLUItem(TSDKTaskContext* SttpProtocol);

    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
};

}  // namespace scalink
