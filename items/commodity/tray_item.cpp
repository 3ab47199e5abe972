/*
 * Moves 128-byte tray records, four to a packet. A download indexes the import lines, caps the
 * count, and works out the packet count and the trays in the last packet; each packet then reads
 * its rows by number from the import stream and encodes them. An upload first asks for the count
 * with request 0, then gets one page of four trays per request and writes each tray as an export
 * line. A delete is one request. FTotal, pakageTotal and lastPakageNum, set here, are what the
 * send and receive methods count against.
 */
#include "items/commodity/tray_item.h"

#include "items/commodity/row_table_item.h"
#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

TSDKSttpTrayItem::TSDKSttpTrayItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpTrayItem::InitFields();
    // Without a task only the fields are set; everything below needs ExecParams.
    if (!HasTask()) return;
    switch (ExecParams().ProcType) {
        case ptDown:
            IndexImportLines();
            FTotal = std::min(FTotal, kMaxRowsPerTask);
            // FTotal 10 gives 3 packets with 2 trays in the last; FTotal 8 gives 2 packets with 4
            // in the last.
            pakageTotal = (FTotal + kTraysPerPacket - 1) / kTraysPerPacket;
            lastPakageNum = FTotal % kTraysPerPacket == 0 ? kTraysPerPacket : FTotal % kTraysPerPacket;
            break;
        case ptUp:
            WriteExportHeader();
            // The count is unknown until the answer to request 0 sets it; with FTotal 0,
            // Up_GetSendData allows only that request.
            FTotal = 0;
            break;
        case ptDel:
            FTotal = 1;
            break;
        default:
            break;
    }
}

void TSDKSttpTrayItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = {
        BinField(u"ID", 0, 4),
        BinField(u"mode", 4, 1),
        AscField(u"describe", 5, 40),
        BinField(u"depth", 45, 4),
        BinField(u"width", 49, 4),
        BinField(u"bottom", 53, 4),
        BinField(u"height", 57, 4),
        BinField(u"tareWeight1", 61, 4),
        BinField(u"tareWeight2", 65, 4),
        // The BIN codec writes nothing for this size.
        BinField(u"Reserve", 69, 59),
    };
}

void TSDKSttpTrayItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    TSDKSttpCustomItem::DescribeColumns(Columns);
    Columns.Notes = "One 128-byte tray per line, four to a packet; a task sends at most 20000.";
}

TSDKSttpSendResult TSDKSttpTrayItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index < 0 || Index >= pakageTotal) {
        // At Index == pakageTotal this equals FTotal: with FTotal 10, 12 + 2 - 4 = 10.
        DoProgress(SDK_OK, static_cast<uint32_t>(kTraysPerPacket * Index + lastPakageNum - kTraysPerPacket),
                   total);
        return srExit;
    }
    const TSKDExecParams& params = ExecParams();
    // Zero-filled, so in a short last packet the unused tray places stay zero.
    TMyBytes payload(static_cast<size_t>(kTrayRecordSize * kTraysPerPacket), 0);
    for (int32_t k = 0; k < kTraysPerPacket; ++k) {
        const int32_t row = kTraysPerPacket * Index + k;
        if (row >= FTotal) break;
        const TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, row);
        if (values.size() != FImportFieldIndexs.size()) {
            DoProgress(SDK_ERR_FIELD_COUNT, static_cast<uint32_t>(row), total);
            return srExit;
        }
        const TMyBytes record = ImportValuesToRecord(values, kTrayRecordSize, DeviceCodePage());
        std::copy(record.begin(), record.end(), payload.begin() + kTrayRecordSize * k);
    }
    Data = Package(kCmdTrayDown, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTrayItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // Trays done through this packet: with FTotal 10, the last packet (Index 2) gives 8 + 2.
    const uint32_t done = static_cast<uint32_t>(kTraysPerPacket * Index) +
                          (Index == pakageTotal - 1 ? lastPakageNum : kTraysPerPacket);
    return AcceptSuccessAnswer(*this, Index, Data, done, static_cast<uint32_t>(kTraysPerPacket * Index),
                               static_cast<uint32_t>(kTraysPerPacket * Index));
}

TSDKSttpSendResult TSDKSttpTrayItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Request 0 plus one request per page: FTotal 10 allows indexes 0 to 3.
    if (Index >= 1 + (FTotal + kTraysPerPacket - 1) / kTraysPerPacket) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FTotal), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdTrayUp, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTrayItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // Trays before this page: 0 for the count request and for page 1, and 4 for page 2.
    const auto base = static_cast<uint32_t>(Index == 0 ? 0 : kTraysPerPacket * Index - kTraysPerPacket);
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() <= 12) {
        DoCommonProgress(Data, base, total);
        return rcStop;
    }
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    const int32_t length = AnswerDataLength(Data);
    // The count answer carries at least its two bytes; a page carries four whole trays.
    const int32_t needed = Index == 0 ? 2 : kTrayRecordSize * kTraysPerPacket;
    if (head.CMD != kCmdTrayUp || length < needed) {
        DoProgress(SDK_ERR_TRAY_FORM, base, total);
        return rcStop;
    }
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    if (head.Param == Index && Index == 0) {
        // The count is big-endian in the first two data bytes.
        FTotal = payload[0] << 8 | payload[1];
        if (FTotal == 0) {
            // Nothing to read: the task ends here.
            DoProgress(SDK_OK, 0, 0);
            return rcStop;
        }
        DoProgress(SDK_PROGRESS, 0, static_cast<uint32_t>(FTotal));
        return rcContinue;
    }
    if (head.Param == Index) {
        const int32_t first = kTraysPerPacket * (Index - 1);
        // Only trays that exist are written: with FTotal 10, page 3 starts at 8 and writes 2.
        const int32_t count = std::clamp(FTotal - first, 0, kTraysPerPacket);
        for (int32_t k = 0; k < count; ++k) {
            AppendExportLine(RecordToExportLine(payload, FFields, static_cast<int32_t>(FFields.size()),
                                                kTrayRecordSize * k, DeviceCodePage()));
            DoProgress(SDK_PROGRESS, base + static_cast<uint32_t>(k) + 1, total);
        }
        FParamCount = 0;
        return rcContinue;
    }
    // An answer whose Param is not Index goes to RetryOtherPacket, reported at the page's base.
    return RetryOtherPacket(*this, base);
}

TSDKSttpSendResult TSDKSttpTrayItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdTrayDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTrayItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

TSDKSttpSendResult TSDKSttpTrayItem::Stream_GetSendData(int32_t, TMyBytes&)
{
    return srExit;
}

}  // namespace scalink
