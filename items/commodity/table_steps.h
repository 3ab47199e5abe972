// Steps that several commodity table items share: reading the import file as rows, packing slot
// records, walking the records of an upload answer, and the delete answer rule.
#pragma once

#include "items/answer_rules.h"
#include "items/custom_item.h"
#include "items/sys_data.h"
#include "support/my_types.h"

#include <cstdint>
#include <functional>

namespace scalink {

// How a slot table places and packs its rows.
struct SlotPacking {
    const char16_t* OrderField;  // column that picks the slot
    int32_t Start;               // value of the first slot
    int32_t Count;               // number of slots
    int32_t PackageLen;          // payload bytes of one packet
    int32_t SingleDataLen;       // bytes of one slot
    int32_t MaxCount;            // records taken (0: all)
};

// The task's import file as rows (row 0 is the header); empty when the file is missing or holds no
// line at all.
TMyStringsDynArray ReadImportRows(const TSDKSttpCustomItem& Item);

// Rows placed into slots, encoded and packed into packet payloads. No rows: no payloads (there is not
// even a header that would say which columns the slots have).
TMyBytesDynArray BuildSlotPayloads(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields,
                                   uint32_t CodePage, const SlotPacking& Packing);

// Calls Visit with each record of RecordSize bytes in the answer's data, while the record's offset is
// below AnswerDataLength. A trailing piece shorter than a record is visited too, its missing bytes
// zero. Visit returns false to stop early.
void ForEachAnswerRecord(const TMyBytes& Answer, int32_t RecordSize,
                         const std::function<bool(TMyBytes& Record)>& Visit);

// The answer to download packet Index (sent with Param = Index) of the tables, hotkeys, trays and
// settings: the success command reports (1, DoneIndex, FTotal) and continues when the echo rule
// takes it (items/answer_rules.h); a short answer is judged by DoCommonProgress at ShortIndex, any
// other command at OtherIndex, and ends the task.
TSDKSttpRecvCheck AcceptSuccessAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Data,
                                      uint32_t DoneIndex, uint32_t ShortIndex, uint32_t OtherIndex);

// Whether an upload answer to request Index (sent with Param = Index) of the tables, hotkeys and
// record batches may be read: rcContinue when it may, with Answer pointing at the answer to read
// (Data, or the answer the echo rule held while it looked for another); rcStop (after
// DoCommonProgress) for a short answer (at Index + 1) or one with another command or less than
// MinDataLen data bytes (at FDataIndex); otherwise the echo rule's rcPeekAnswer or retry verdict.
TSDKSttpRecvCheck CheckUploadAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Data,
                                    uint16_t Cmd, const TMyBytes*& Answer, int32_t MinDataLen = 0);

// Field descriptors with the BIN or ASC codec in both directions.
TSDKRAMFieldInfo BinField(const char16_t* Name, int32_t Offset, int32_t Size);
TSDKRAMFieldInfo AscField(const char16_t* Name, int32_t Offset, int32_t Size);

// Decimal text of a number.
std::u16string IntText(int64_t Value);

}  // namespace scalink
