/*
 * Deletes one PLU on the scale: it sends a single delete-by-number command for the PLU whose
 * number is the task's ALFCode. FTotal becomes 1 only for ptDown, so the download loop sends one
 * request at Index 0 and reports completion at Index 1. The upload and delete actions report
 * SDK_ERR_EXCEPTION and exit at once.
 */
#include "items/commodity/plu_delete_item.h"

#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

namespace scalink {

TSDKSttpPLU_Delete_Item::TSDKSttpPLU_Delete_Item(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpCustomItem::InitFields();
    if (HasTask() && ExecParams().ProcType == ptDown) FTotal = 1;
}

void TSDKSttpPLU_Delete_Item::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "No file: deletes one PLU by its number (SDK_DeleteOnePLU, scalink plu delete).";
}

TSDKSttpSendResult TSDKSttpPLU_Delete_Item::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // When Index reaches FTotal the one command has already been answered, so progress is reported
    // as Index of FTotal and the task ends.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    // The number is sent as four bytes, big-endian. For example, 1234 (0x000004D2) becomes 00 00
    // 04 D2.
    const auto number = static_cast<uint32_t>(ExecParams().ALFCode);
    const TMyBytes payload = {static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(number >> 16),
                              static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    Data = Package(kCmdPLUDeleteByNumber, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpPLU_Delete_Item::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult TSDKSttpPLU_Delete_Item::Up_GetSendData(int32_t, TMyBytes&)
{
    DoProgress(SDK_ERR_EXCEPTION, 0, static_cast<uint32_t>(FTotal));
    return srExit;
}

TSDKSttpSendResult TSDKSttpPLU_Delete_Item::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Here deleting by number is the download action, so the Del action is refused in the same way
    // as Up.
    return TSDKSttpPLU_Delete_Item::Up_GetSendData(Index, Data);
}

}  // namespace scalink
