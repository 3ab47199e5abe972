/*
 * Runs any row table whose record size, commands, count slot and fields come from a
 * RowTableLayout. The constructor sets FTotal per action, and each Get/Set pair builds or checks
 * one packet per Index through the shared download, upload and delete steps.
 */
#include "items/commodity/row_table_item.h"

#include "items/commodity/table_steps.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

RowTableItem::RowTableItem(TSDKTaskContext* SttpProtocol, const RowTableLayout& Layout)
    : TSDKSttpCustomItem(SttpProtocol), FLayout(Layout)
{
    RowTableItem::InitFields();
    switch (ExecParams().ProcType) {
    case ptDown: IndexImportLines(); break;
    case ptUp:
        WriteExportHeader();
        FTotal = UPDataCountAt(GetUPDataCount(), FLayout.CountSlot);
        break;
    // Deleting is a single packet.
    case ptDel: FTotal = 1; break;
    default: break;
    }
    // The cap holds in every action: an import of 25000 rows, or a scale count of 25000, moves
    // 20000.
    FTotal = std::min(FTotal, kMaxRowsPerTask);
}

void RowTableItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = FLayout.Fields();
}

TSDKSttpSendResult RowTableItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    return DownloadStep(Index, Data, FLayout.DownCmd, FLayout.RecordSize);
}

TSDKSttpRecvCheck RowTableItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult RowTableItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, FLayout.UpCmd);
}

TSDKSttpRecvCheck RowTableItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // Each confirmed record is decoded through all of FFields in the device's code page and added
    // as one export line.
    return ConfirmAnswer(Index, Data, FLayout.UpCmd, FLayout.RecordSize, [this](const TMyBytes& Payload) {
        AppendExportLine(
            RecordToExportLine(Payload, FFields, static_cast<int32_t>(FFields.size()), 0, DeviceCodePage()));
    });
}

TSDKSttpSendResult RowTableItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(FLayout.DelCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck RowTableItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
