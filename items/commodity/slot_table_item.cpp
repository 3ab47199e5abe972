/*
 * Runs a slot table transfer from a SlotTableLayout: fields come from the layout, a download packs
 * the import rows into packet payloads, and an upload writes a header and expects Packing.Count
 * slots. Down_GetSendData sends the payloads in order and advances FDataIndex by the slots each
 * one carries, and Down_SetRecvData confirms each answer through AcceptSuccessAnswer.
 * Up_SetRecvData turns each record of an answer into a line led by its slot number until
 * FDataIndex reaches FTotal. FLayout is held by reference, so the layout must outlive the item.
 */
#include "items/commodity/slot_table_item.h"

#include "protocol/sttp_frame.h"

namespace scalink {

SlotTableItem::SlotTableItem(TSDKTaskContext* SttpProtocol, const SlotTableLayout& Layout)
    : TSDKSttpCustomItem(SttpProtocol), FLayout(Layout)
{
    // Qualified so this class's version runs; FFields must be filled before the payloads and the
    // header below are built from it.
    SlotTableItem::InitFields();
    const TSDKProcType action = ExecParams().ProcType;
    if (action == ptDown) {
        FImportDatas = BuildSlotPayloads(ReadImportRows(*this), FFields, static_cast<uint32_t>(DeviceCodePage()),
                                         FLayout.Packing);
        // A file without any line gives nothing to send, not a table of empty slots.
        FTotal = FImportDatas.empty() ? 0 : FLayout.Packing.Count;
    } else if (action == ptUp) {
        AppendExportLine(u"ID\t" + GetExportHeaderLine(FFields, static_cast<int32_t>(FFields.size())));
        FTotal = FLayout.Packing.Count;
    }
}

void SlotTableItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = FLayout.Fields();
}

TSDKSttpSendResult SlotTableItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (FDataIndex >= FTotal || Index < 0 || static_cast<size_t>(Index) >= FImportDatas.size()) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const TMyBytes& payload = FImportDatas[static_cast<size_t>(Index)];
    // Counts the slots this payload carries: a 400-byte payload with SingleDataLen 100 adds 4.
    FDataIndex += static_cast<int32_t>(payload.size()) / FLayout.Packing.SingleDataLen;
    Data = Package(FLayout.DownCmd, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck SlotTableItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto done = static_cast<uint32_t>(FDataIndex);
    // FDataIndex already includes this packet, so a success reports it; a short answer is reported
    // at Index + 1.
    return AcceptSuccessAnswer(*this, Index, Data, done, static_cast<uint32_t>(Index) + 1, done);
}

TSDKSttpSendResult SlotTableItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(FLayout.UpCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck SlotTableItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, FLayout.UpCmd, answer);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const auto total = static_cast<uint32_t>(FTotal);
    // An answer without a single record would make the loop ask for further packets without end.
    if (AnswerDataLength(Data) <= 0) {
        DoProgress(SDK_ERR_SHORT_DATA, static_cast<uint32_t>(FDataIndex), total);
        return rcStop;
    }
    const int32_t codePage = DeviceCodePage();
    TSDKSttpRecvCheck verdict = rcContinue;
    ForEachAnswerRecord(Data, FLayout.Packing.SingleDataLen, [&](TMyBytes& record) {
        const std::u16string line =
            RecordToExportLine(record, FFields, static_cast<int32_t>(FFields.size()), 0, codePage);
        // The slot number is the zero-based position plus Packing.Start: with Start 1, the first
        // record gets 1.
        AppendExportLine(IntText(int64_t{FDataIndex} + FLayout.Packing.Start) + u'\t' + line);
        ++FDataIndex;
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FDataIndex), total);
        // Once every slot is written, the rest of the answer is skipped and the task ends.
        if (FDataIndex < FTotal) return true;
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
        verdict = rcStop;
        return false;
    });
    return verdict;
}

}  // namespace scalink
