/*
 * Deletes the scale's level-1 record memory. A delete task plans one step, Del_GetSendData frames
 * kCmdDeleteL1Memory with the step index, and ConfirmDeleteAnswer judges the answer. Other tasks
 * keep the base class's FTotal.
 */
#include "items/device/up_delete_l1_memory.h"

#include "items/commodity/table_steps.h"
#include "items/item_columns.h"

namespace scalink {

TSDKSttpUpDeleteL1Memory::TSDKSttpUpDeleteL1Memory(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol)
{
    if (ExecParams().ProcType == ptDel) FTotal = 1;
}

TSDKSttpSendResult TSDKSttpUpDeleteL1Memory::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdDeleteL1Memory, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpUpDeleteL1Memory::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

void TSDKSttpUpDeleteL1Memory::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Delete only: clears the scale's level-1 record memory; no file.";
}

}  // namespace scalink
