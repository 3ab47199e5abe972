/*
 * Shared steps of the commodity tables: reading the task file as rows, turning rows into packed
 * slot payloads, slicing an upload answer into fixed-size records, checking download and upload
 * answers before the echo rule judges them, and building field descriptors and decimal text. Both
 * answer checks settle the echo first, so the length and command tests look at the answer the echo
 * rule keeps, and every stop is reported through the item's progress calls.
 */
#include "items/commodity/table_steps.h"

#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

TMyStringsDynArray ReadImportRows(const TSDKSttpCustomItem& Item)
{
    const TSKDExecParams& params = Item.ExecParams();
    return TSDKUtils::GetImportStringsDynArray(params.FileStream, params.FileCodePage);
}

TMyBytesDynArray BuildSlotPayloads(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields,
                                   uint32_t CodePage, const SlotPacking& Packing)
{
    // Checked before FullStringDataItems so an empty file yields no packets instead of a table of
    // empty slots.
    if (Rows.empty()) return {};
    const TMyStringsDynArray slots =
        TSDKUtils::FullStringDataItems(Rows, Packing.OrderField, Packing.Start, Packing.Count);
    const TMyBytesDynArray records =
        TSDKUtils::GenerateDataDynArray(slots, Fields, static_cast<int32_t>(Fields.size()), CodePage);
    return TSDKUtils::TrimPackage(records, Packing.PackageLen, Packing.SingleDataLen, Packing.MaxCount);
}

void ForEachAnswerRecord(const TMyBytes& Answer, int32_t RecordSize,
                         const std::function<bool(TMyBytes& Record)>& Visit)
{
    // A size of zero would leave the offset at 0 and loop forever.
    if (RecordSize <= 0) return;
    const size_t length = static_cast<size_t>(AnswerDataLength(Answer));
    const auto data = Answer.begin() + static_cast<ptrdiff_t>(kSttpHeaderSize);
    const auto size = static_cast<size_t>(RecordSize);
    TMyBytes record;
    for (size_t offset = 0; offset < length; offset += size) {
        // Reset for each record so that the zero tail of a short last piece holds no bytes of the
        // previous record.
        record.assign(size, 0);
        // With 250 data bytes and a RecordSize of 100, records start at 0, 100 and 200, and the
        // last one takes 50 bytes.
        const size_t take = std::min(size, length - offset);
        std::copy_n(data + static_cast<ptrdiff_t>(offset), take, record.begin());
        if (!Visit(record)) return;
    }
}

TSDKSttpRecvCheck AcceptSuccessAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Data,
                                      uint32_t DoneIndex, uint32_t ShortIndex, uint32_t OtherIndex)
{
    const TMyBytes& answer = SettleEchoAnswer(Item, Data);
    const auto total = static_cast<uint32_t>(Item.FTotal);
    if (answer.size() <= 12) {
        Item.DoCommonProgress(answer, ShortIndex, total);
        return rcStop;
    }
    if (TSttpProtocol::GetHeadInfo(answer).CMD != kCmdSuccess) {
        Item.DoCommonProgress(answer, OtherIndex, total);
        return rcStop;
    }
    const TSDKSttpRecvCheck verdict = JudgeEcho(Item, Index, answer, static_cast<uint32_t>(Index) + 1);
    if (verdict == rcContinue) Item.DoProgress(SDK_PROGRESS, DoneIndex, total);
    return verdict;
}

TSDKSttpRecvCheck CheckUploadAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Data,
                                    uint16_t Cmd, const TMyBytes*& Answer, int32_t MinDataLen)
{
    const TMyBytes& answer = SettleEchoAnswer(Item, Data);
    // Set before any check, so it points at the settled answer whichever verdict is returned.
    Answer = &answer;
    const auto total = static_cast<uint32_t>(Item.FTotal);
    if (answer.size() <= 12) {
        Item.DoCommonProgress(answer, static_cast<uint32_t>(Index) + 1, total);
        return rcStop;
    }
    if (TSttpProtocol::GetHeadInfo(answer).CMD != Cmd || AnswerDataLength(answer) < MinDataLen) {
        Item.DoCommonProgress(answer, static_cast<uint32_t>(Item.FDataIndex), total);
        return rcStop;
    }
    return JudgeEcho(Item, Index, answer, static_cast<uint32_t>(Index) + 1);
}

TSDKRAMFieldInfo BinField(const char16_t* Name, int32_t Offset, int32_t Size)
{
    return SetFieldInfo(Name, &TMySysData::SetBIN, &TMySysData::GetBIN, Offset, Size);
}

TSDKRAMFieldInfo AscField(const char16_t* Name, int32_t Offset, int32_t Size)
{
    return SetFieldInfo(Name, &TMySysData::SetASC, &TMySysData::GetASC, Offset, Size);
}

std::u16string IntText(int64_t Value)
{
    const std::string text = std::to_string(Value);
    // Widened one char at a time, which holds because decimal digits and the sign are ASCII.
    return std::u16string(text.begin(), text.end());
}

}  // namespace scalink
