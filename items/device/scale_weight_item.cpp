/*
 * Reads the weight now on the scale into one export line. For an upload, the constructor writes
 * the Weight header itself and plans one step. Up_GetSendData sends the weight request.
 * Up_SetRecvData checks the answer with CheckUploadAnswer, turns its payload into text through
 * WeightText, appends that line and stops.
 */
#include "items/device/scale_weight_item.h"

#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <string>

namespace scalink {

TSDKSttpScaleWeightItem::TSDKSttpScaleWeightItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpScaleWeightItem::InitFields();
    if (ExecParams().ProcType != ptUp) return;
    // The one field has no export codec, so the header builder would leave it out.
    AppendExportLine(u"Weight");
    FTotal = 1;
}

void TSDKSttpScaleWeightItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    // This is one field with no codecs at offset 0 and length 0; it only names the column.
    FFields = {SetFieldInfo(u"Weight", nullptr, nullptr, 0, 0)};
}

TSDKSttpSendResult TSDKSttpScaleWeightItem::Down_GetSendData(int32_t, TMyBytes&)
{
    return srExit;
}

TSDKSttpSendResult TSDKSttpScaleWeightItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdScaleWeight, static_cast<uint16_t>(Index));
    return srContinue;
}

std::u16string TSDKSttpScaleWeightItem::WeightText(const uint8_t* Payload, size_t Length)
{
    // A payload shorter than 6 bytes, or one with bit 0 of byte 0 clear, gives the placeholder
    // instead of a number.
    if (Length < 6 || (Payload[0] & 1) == 0) return u"-----";
    // Bytes 2 to 5 are read big-endian: 00 00 04 D2 give 1234, and if byte 1 is 1 the text becomes
    // -1234.
    const auto raw = static_cast<int32_t>(uint32_t{Payload[2]} << 24 | uint32_t{Payload[3]} << 16 |
                                          uint32_t{Payload[4]} << 8 | Payload[5]);
    int64_t weight = raw;
    if (Payload[1] == 1) weight = -weight;  // in 64 bits: -2147483648 becomes 2147483648
    const std::string text = std::to_string(weight);
    return std::u16string(text.begin(), text.end());
}

TSDKSttpRecvCheck TSDKSttpScaleWeightItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, kCmdScaleWeight, answer);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    AppendExportLine(WeightText(payload.data(), static_cast<size_t>(AnswerDataLength(Data))));
    // FDataIndex is counted so the final report reads 1 of 1.
    ++FDataIndex;
    DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
    return rcStop;
}

void TSDKSttpScaleWeightItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: the header and one line, the weight now on the scale.";
    Columns.Columns.push_back({"Weight", -1, 0, "", "", "a whole number in the scale's units, negative below zero; "
                                                          "\"-----\" while the weight is not stable"});
}

}  // namespace scalink
