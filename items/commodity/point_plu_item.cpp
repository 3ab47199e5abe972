/*
 * Sends a text list of PLU numbers to the scale in packets of 256 four-byte numbers. The
 * constructor reads every data line into FNumbers and turns FTotal into a packet count, and
 * Down_GetSendData frames one slice of FNumbers per Index. Down_SetRecvData advances FDataIndex on
 * each confirmed answer, so the final progress report counts confirmed packets. Upload ends at its
 * first step with an error.
 */
#include "items/commodity/point_plu_item.h"

#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "items/text_file_lines.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

int32_t PointPLUNumber(const std::u16string& Line)
{
    return LineInteger(Line);
}

TSDKSttpPointPluItem::TSDKSttpPointPluItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpPointPluItem::InitFields();
    if (!HasTask()) return;
    const TSKDExecParams& params = ExecParams();
    if (params.ProcType == ptUp) FTotal = 50;
    if (params.ProcType != ptDown) return;
    // FTotal, as IndexImportLines leaves it, bounds this loop as the number of data rows. Entry
    // row + 1 skips the header line.
    IndexImportLines();
    for (int32_t row = 0; row < FTotal; ++row) {
        const std::u16string line = TSDKUtils::ReadLineFromFileStream(
            params.FileStream, FImportLinesInfo[static_cast<size_t>(row) + 1], params.FileCodePage);
        FNumbers.push_back(PointPLUNumber(line));
    }
    // Rounds up to whole packets: 600 numbers give (600 + 255) / 256 = 3 packets, holding 256, 256
    // and 88 numbers.
    FTotal = static_cast<int32_t>((FNumbers.size() + kPointPLUsPerPacket - 1) / kPointPLUsPerPacket);
}

void TSDKSttpPointPluItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = {SetFieldInfo(u"value", &TMySysData::SetASC, &TMySysData::GetASC, 0, 254)};
}

void TSDKSttpPointPluItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes =
        "A header line, then one PLU number per line (a line that is not wholly a decimal number is "
        "sent as 0), 256 to a packet; push only.";
    Columns.Columns.push_back({"(the whole line)", -1, 4, "BIN", "", "the PLU number, 4 bytes big-endian"});
}

TSDKSttpSendResult TSDKSttpPointPluItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // With no numbers, or an index past the last packet, the task ends and reports success with
    // the packets confirmed so far.
    if (FTotal == 0 || Index < 0 || Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const size_t first = static_cast<size_t>(Index) * kPointPLUsPerPacket;
    const size_t last = std::min(FNumbers.size(), first + kPointPLUsPerPacket);
    TMyBytes payload;
    payload.reserve((last - first) * 4);
    for (size_t i = first; i < last; ++i) {
        // A negative number goes out as its 32-bit two's-complement bytes, most significant first.
        const auto number = static_cast<uint32_t>(FNumbers[i]);
        for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<uint8_t>(number >> shift));
    }
    // The packet number is sent both as 16 bits and as its low byte, which wraps after packet 255.
    Data = TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdPointPLUDown, static_cast<uint16_t>(Index),
                                  static_cast<uint8_t>(Index % 256), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpPointPluItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const TSDKSttpRecvCheck verdict = ConfirmAnswer(Index, Data, kCmdSuccess);
    if (verdict == rcContinue) FDataIndex = Index + 1;
    return verdict;
}

TSDKSttpSendResult TSDKSttpPointPluItem::Up_GetSendData(int32_t, TMyBytes&)
{
    // Reports the error against FTotal without sending any packet.
    DoProgress(SDK_ERR_EXCEPTION, 0, static_cast<uint32_t>(FTotal));
    return srExit;
}

}  // namespace scalink
