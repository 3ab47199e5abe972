// The PLUs listed in a file of numbers (data type 29), read into an export file of the short PLU
// table with exactly one line per line of the list: empty for a line that holds no PLU number and
// for a PLU the scale does not hold (its error answer with reason 5).
#pragma once

#include "items/commodity/plu_by_number_item.h"

namespace scalink {

class TSDKSttpGroupPLUItem : public PLUByNumberItem {
public:
    explicit TSDKSttpGroupPLUItem(TSDKTaskContext* SttpProtocol);

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The lines of the number list (InFileName of the task).
    TMyStrings InFileStrings;
};

// The PLU number a line of the list names: a decimal number from 1 to 2^31 - 1 with blanks around
// it; 0 for anything else.
uint32_t GroupListNumber(const std::u16string& Line);

}  // namespace scalink
