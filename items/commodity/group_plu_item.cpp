/*
 * Reads PLUs by the numbers listed in a text file, one request per line. The constructor loads the
 * list for uploads. Up_GetSendData walks the lines in order and writes an empty export line at
 * once for a line without a number. Up_SetRecvData writes the PLU's record line, or an empty line
 * when the scale reports it absent, so the export lines stay aligned with the list lines.
 */
#include "items/commodity/group_plu_item.h"

#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "items/text_file_lines.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace scalink {
namespace {

// The scale's error reason for a PLU number it does not hold.
constexpr uint8_t kReasonNoSuchPLU = 5;

bool IsAbsentPLUAnswer(const TMyBytes& Answer)
{
    // An answer too short to hold one data byte is never taken as the absent-PLU error.
    if (Answer.size() < kSttpHeaderSize + 1) return false;
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    return head.CMD == kCmdError && head.DataLen == 1 && Answer[kSttpHeaderSize] == kReasonNoSuchPLU;
}

}  // namespace

uint32_t GroupListNumber(const std::u16string& Line)
{
    const int32_t number = LineInteger(Line);
    // Zero and negative values both come out as 0, which the caller treats as "no number".
    return number > 0 ? static_cast<uint32_t>(number) : 0;
}

TSDKSttpGroupPLUItem::TSDKSttpGroupPLUItem(TSDKTaskContext* SttpProtocol) : PLUByNumberItem(SttpProtocol)
{
    // Only an upload with a task loads the list; other actions keep the totals the base item set.
    if (!HasTask() || ExecParams().ProcType != ptUp) return;
    if (auto lines = LoadTextFileLines(std::filesystem::path(ExecParams().InFileName))) {
        InFileStrings = std::move(*lines);
    }
    // FTotal is an int32, so a longer list is capped at INT32_MAX lines.
    FTotal = static_cast<int32_t>(std::min<size_t>(InFileStrings.size(), INT32_MAX));
}

void TSDKSttpGroupPLUItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    PLUByNumberItem::DescribeColumns(Columns);
    Columns.Notes =
        "PLUs read by the numbers in a list, one a line (SDK_GetGroupPLU, scalink plu get with several "
        "numbers). The export file has one line per line of the list, in its order: the PLU, or an "
        "empty line for a line that holds no number and for a PLU the scale does not hold. Pull only.";
}

TSDKSttpSendResult TSDKSttpGroupPLUItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    // The list is the only source of requests, whatever total the item was given.
    if (Index < 0 || Index >= FTotal || static_cast<size_t>(Index) >= InFileStrings.size()) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const uint32_t number = GroupListNumber(InFileStrings[static_cast<size_t>(Index)]);
    // A line without a number gets its empty line here and returns srNext with no request built.
    if (number == 0) {
        AppendExportLine(u"");
        return srNext;
    }
    Data = NumberRequest(Index, number);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpGroupPLUItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // An absent PLU is confirmed like a good answer, so the walk goes on to the next line.
    if (IsAbsentPLUAnswer(Data)) {
        AppendExportLine(u"");
        return ConfirmPacket(*this, static_cast<uint32_t>(Index) + 1);
    }
    // Only a confirmed record adds a line; a retried answer adds nothing until it is confirmed.
    return ConfirmAnswer(Index, Data, kCmdPLUByNumberUp, kPLURecordSize,
                         [this](const TMyBytes& Payload) { AppendExportLine(RecordLine(Payload)); });
}

}  // namespace scalink
