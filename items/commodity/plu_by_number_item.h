// What the reads of PLUs by number (one PLU, a group) share: the short PLU table, the 0x6522 request
// for a number, the export line of the answer, and the refusal of the actions they do not have.
#pragma once

#include "items/commodity/plu_codecs.h"
#include "items/commodity/plu_layout.h"
#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdPLUByNumberUp = 0x6522;

class PLUByNumberItem : public TSDKSttpCustomItem {
public:
    explicit PLUByNumberItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    // Download and delete transfer nothing for these data types: the task ends with 257.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;

    int32_t FUnitPriceMultiple = 100;
    TSDKSttpSendResult FFlag = srNone;

protected:
    // The read request for PLU Number as the packet of Index.
    TMyBytes NumberRequest(int32_t Index, uint32_t Number) const;
    // The export line of a 512-byte PLU record.
    std::u16string RecordLine(const TMyBytes& Record) const;
    // The first step of an upload on a scale whose board type selects no layout: reports 293.
    bool RefuseWithoutLayout();

    TPLULayout FLayout = TPLULayout::Digits8;
};

}  // namespace scalink
