/*
 * Reads one PLU, chosen by ALFCode in the task parameters, and writes its line after the export
 * header.
 */
#include "items/commodity/one_plu_item.h"

#include "items/item_columns.h"

namespace scalink {

TSDKSttpOnePLUItem::TSDKSttpOnePLUItem(TSDKTaskContext* SttpProtocol) : PLUByNumberItem(SttpProtocol)
{
    // An upload is a single request.
    if (HasTask() && ExecParams().ProcType == ptUp) FTotal = 1;
}

void TSDKSttpOnePLUItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    PLUByNumberItem::DescribeColumns(Columns);
    Columns.Notes =
        "One PLU read by its number (SDK_GetOnePLU, scalink plu get): the header line and the PLU's "
        "line. Pull only.";
}

TSDKSttpSendResult TSDKSttpOnePLUItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    // After the one answer, the next call ends the task successfully.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    // Param is Index, and the payload is ALFCode as four big-endian bytes.
    Data = NumberRequest(Index, static_cast<uint32_t>(ExecParams().ALFCode));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpOnePLUItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // The answer must carry a PLU record; its payload becomes the export line.
    return ConfirmAnswer(Index, Data, kCmdPLUByNumberUp, kPLURecordSize,
                         [this](const TMyBytes& Payload) { AppendExportLine(RecordLine(Payload)); });
}

}  // namespace scalink
