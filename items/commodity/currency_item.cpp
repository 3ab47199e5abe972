/*
 * Currency table in one packet. On download the constructor packs the import rows into a single
 * payload of eight 64-byte slots placed by ID, and Down_GetSendData sends it as packet 0. On
 * upload each 64-byte record of an accepted answer becomes one export line. Delete is a single
 * request. FImportDatas is filled only at construction, so FTotal (0 or 1) and the payload always
 * agree.
 */
#include "items/commodity/currency_item.h"

#include "items/commodity/table_steps.h"
#include "protocol/sttp_frame.h"

namespace scalink {
namespace {

constexpr uint16_t kCmdCurrencyDown = 0xD539;
constexpr uint16_t kCmdCurrencyUp = 0x6539;
constexpr uint16_t kCmdCurrencyDelete = 0xD549;
constexpr int32_t kCurrencySlotSize = 64;
constexpr int32_t kCurrencyBlockSize = 512;
// The IDs start at 1, and eight 64-byte slots fill exactly one 512-byte block, which is why one
// packet is enough.
constexpr SlotPacking kCurrencyPacking = {u"ID", 1, 8, kCurrencyBlockSize, kCurrencySlotSize, 8};

}  // namespace

TSDKSttpCurrencyItem::TSDKSttpCurrencyItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // The fields must exist before BuildSlotPayloads reads FFields below.
    TSDKSttpCurrencyItem::InitFields();
    switch (ExecParams().ProcType) {
    case ptDown:
        // Rows are encoded in the scale's code page, not the file's.
        FImportDatas = BuildSlotPayloads(ReadImportRows(*this), FFields, static_cast<uint32_t>(DeviceCodePage()),
                                         kCurrencyPacking);
        // A file without any line gives nothing to send rather than eight empty currencies.
        FTotal = FImportDatas.empty() ? 0 : 1;
        break;
    case ptUp:
        WriteExportHeader();
        FTotal = 1;
        break;
    case ptDel: FTotal = 1; break;
    default: break;
    }
}

void TSDKSttpCurrencyItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    // The offsets and sizes add up to the slot: 1 + 15 + 8 + 1 + 1 + 38 = 64 bytes. Reserve has no
    // codec and is never read or written.
    FFields = {
        SetFieldInfo(u"ID", &TMySysData::SetBIN, &TMySysData::GetBIN, 0, 1),
        SetFieldInfo(u"symbol", &TMySysData::SetASC, &TMySysData::GetASC, 1, 15),
        SetFieldInfo(u"exchangeRate", &TMySysData::SetBIN, &TMySysData::GetBIN, 16, 8),
        SetFieldInfo(u"accuracy", &TMySysData::SetBIN, &TMySysData::GetBIN, 24, 1),
        SetFieldInfo(u"operate", &TMySysData::SetBIN, &TMySysData::GetBIN, 25, 1),
        SetFieldInfo(u"Reserve", nullptr, nullptr, 26, 38),
    };
}

TSDKSttpSendResult TSDKSttpCurrencyItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // FTotal is 1 only when FImportDatas is non-empty, so front() below is only reached with a
    // payload.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdCurrencyDown, 0, FImportDatas.front());
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpCurrencyItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index);
    return AcceptSuccessAnswer(*this, Index, Data, index + 1, index, index);
}

TSDKSttpSendResult TSDKSttpCurrencyItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdCurrencyUp);
}

TSDKSttpRecvCheck TSDKSttpCurrencyItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // Answers are judged against a 512-byte block. A retry verdict asks for the same packet again,
    // and any other failure ends the upload.
    switch (JudgeAnswer(Index, Data, kCmdCurrencyUp, kCurrencyBlockSize)) {
    case TSDKAnswerJudgement::ajConfirmed: break;
    case TSDKAnswerJudgement::ajRetry: return rcRetry;
    default: return rcStop;
    }
    const int32_t codePage = DeviceCodePage();
    // Every field of every 64-byte record is written, ID included. The progress reported stays at
    // Index + 1 for each record of the answer.
    ForEachAnswerRecord(Data, kCurrencySlotSize, [&](TMyBytes& record) {
        AppendExportLine(RecordToExportLine(record, FFields, static_cast<int32_t>(FFields.size()), 0, codePage));
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
        return true;
    });
    FParamCount = 0;
    return rcContinue;
}

TSDKSttpSendResult TSDKSttpCurrencyItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Delete is one request with no data, clearing the whole table.
    Data = Package(kCmdCurrencyDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpCurrencyItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
