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

// The answer to download packet Index (sent with Param = Index) of the tables: the success command
// for Index reports (1, DoneIndex, FTotal) and continues; a short answer is judged by
// DoCommonProgress at ShortIndex, any other command at OtherIndex, and ends the task. A success
// answer for another Param is a late or repeated answer to an earlier packet: it follows the retry
// rule (wait for the right one), so that it never confirms a packet the scale may not have received.
TSDKSttpRecvCheck AcceptSuccessAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer,
                                      uint32_t DoneIndex, uint32_t ShortIndex, uint32_t OtherIndex);

// Whether an upload answer to request Index (sent with Param = Index) of the tables may be read:
// rcContinue when it may (the retry count reset); rcStop (after DoCommonProgress) for a short answer
// (at Index + 1) or one with another command or less than MinDataLen data bytes (at FDataIndex).
// An answer for another Param is a late or repeated answer to an earlier request, whose records
// were already taken: it follows the retry rule (rcRetry, or 263 and rcStop when used up).
TSDKSttpRecvCheck CheckUploadAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer,
                                    uint16_t Cmd, int32_t MinDataLen = 0);

// Field descriptors with the BIN or ASC codec in both directions.
TSDKRAMFieldInfo BinField(const char16_t* Name, int32_t Offset, int32_t Size);
TSDKRAMFieldInfo AscField(const char16_t* Name, int32_t Offset, int32_t Size);

// Decimal text of a number.
std::u16string IntText(int64_t Value);

}  // namespace scalink
