/*
 * Sends the advance barcode table to a scale and reads it back. A push encodes each import row's
 * second value in the scale's code page and groups the values into packets with
 * PackAdvanceBarcodes. It then sends one packet per index, each tagged with its first barcode
 * number. A pull asks for values by number and writes each one as an ID and Value line.
 */
#include "items/commodity/advance_barcode_item.h"

#include "items/code_page.h"
#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {
namespace {

// Every payload starts with these two bytes.
constexpr uint8_t kLead[] = {0x00, 0x96};

}  // namespace

// Gives each value, in order, the packet it goes into: a packet holds the two lead bytes, then a
// 2-byte length and the bytes of each value. With a packet size of 16, sizes 5, 5 and 5 give used
// 2, then 9, then 16; the third would need 16+7 > 16, so it opens packet 1 with used at 9. One
// value over the maximum gives nullopt instead of a plan.
std::optional<std::vector<int32_t>> PackAdvanceBarcodes(const std::vector<size_t>& Sizes)
{
    std::vector<int32_t> packets;
    packets.reserve(Sizes.size());
    int32_t packet = 0;
    size_t used = sizeof kLead;
    for (size_t size : Sizes) {
        if (size > static_cast<size_t>(kAdvanceBarcodeMaxValue)) return std::nullopt;
        if (used + size + 2 <= static_cast<size_t>(kAdvanceBarcodePacketSize)) {
            used += size + 2;
        } else {
            ++packet;
            used = sizeof kLead + size + 2;
        }
        packets.push_back(packet);
    }
    return packets;
}

std::u16string TSDKSttpAdvanceBarcodeItem::GetBarcodeStr(const TMyBytes& SttpData, size_t Offset, size_t Len,
                                                         int32_t CodePage)
{
    // An offset at or past the end gives empty text, and the length is clipped to the bytes that
    // remain.
    if (Offset >= SttpData.size()) return {};
    const size_t length = std::min(Len, SttpData.size() - Offset);
    std::u16string text = DecodeText(SttpData.data() + Offset, length, CodePage);
    // Blanks and control characters (anything up to U+0020) are trimmed from both ends, so text
    // made only of them comes back empty.
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t c) { return c > u' '; });
    const auto last = std::find_if(text.rbegin(), text.rend(), [](char16_t c) { return c > u' '; }).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

uint16_t TSDKSttpAdvanceBarcodeItem::BytesToWordBigEndian(const TMyBytes& Bytes, size_t Offset)
{
    return static_cast<uint16_t>(Bytes[Offset] << 8 | Bytes[Offset + 1]);
}

TSDKSttpAdvanceBarcodeItem::TSDKSttpAdvanceBarcodeItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol)
{
    // A qualified call, so this class's InitFields runs even if a subclass overrides it.
    TSDKSttpAdvanceBarcodeItem::InitFields();
    if (!HasTask()) return;
    const TSKDExecParams& params = ExecParams();
    if (params.ProcType == ptUp) {
        FTotal = kAdvanceBarcodeCount;
        recevecount = 0;
        return;
    }
    if (params.ProcType != ptDown) return;
    IndexImportLines();
    // Each row's second value in the scale's code page.
    std::vector<size_t> sizes;
    for (int32_t row = 0; row < FTotal; ++row) {
        const TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, row);
        TBarcodeValue value;
        value.Bytes = values.size() > 1 ? EncodeText(values[1], DeviceCodePage()) : TMyBytes{};
        sizes.push_back(value.Bytes.size());
        // Only the first overlong row is kept, and Down_GetSendData reports it, counted from 1,
        // before it sends anything.
        if (FTooLongRow < 0 && value.Bytes.size() > static_cast<size_t>(kAdvanceBarcodeMaxValue))
            FTooLongRow = row;
        barcodeByteAndCount.push_back(std::move(value));
    }
    const std::optional<std::vector<int32_t>> packets = PackAdvanceBarcodes(sizes);
    // Without a plan no packets are assigned; the overlong row recorded above ends the push before
    // they are needed.
    if (!packets) return;
    for (size_t row = 0; row < packets->size(); ++row) barcodeByteAndCount[row].PackageNo = (*packets)[row];
    // From here on FTotal counts packets, not rows. Packet numbers rise by one from 0, so every
    // index below FTotal has at least one row, and an empty file gives 0.
    FTotal = packets->empty() ? 0 : packets->back() + 1;
}

void TSDKSttpAdvanceBarcodeItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = {AscField(u"value", 0, 254)};
}

void TSDKSttpAdvanceBarcodeItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes =
        "One barcode text per line, numbered 100, 101, ... in file order (at most 51; a value may "
        "take up to 1020 bytes in the scale's code page). The first column is not read, the second "
        "is the value; a pull writes ID and Value.";
    Columns.Columns.push_back({"ID", -1, 0, "", "number", "the barcode's number, from 100"});
    Columns.Columns.push_back({"Value", -1, 0, "ASC", "ASC", "the second column of an import line"});
}

TSDKSttpSendResult TSDKSttpAdvanceBarcodeItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (FTooLongRow >= 0) {
        DoProgress(SDK_ERR_VALUE_TOO_LONG, static_cast<uint32_t>(FTooLongRow) + 1, total);
        return srExit;
    }
    if (Index < 0 || Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
        return srExit;
    }
    // The rows of a packet are contiguous, so the first match is its lowest row and sets the
    // packet's first barcode number.
    TMyBytes payload(std::begin(kLead), std::end(kLead));
    firstBarcodeID = -1;
    for (size_t row = 0; row < barcodeByteAndCount.size(); ++row) {
        const TBarcodeValue& value = barcodeByteAndCount[row];
        if (value.PackageNo != Index) continue;
        if (firstBarcodeID < 0) firstBarcodeID = static_cast<int32_t>(row);
        payload.push_back(static_cast<uint8_t>(value.Bytes.size() >> 8));
        payload.push_back(static_cast<uint8_t>(value.Bytes.size()));
        payload.insert(payload.end(), value.Bytes.begin(), value.Bytes.end());
    }
    Data = TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdAdvanceBarcodeDown,
                                  static_cast<uint16_t>(firstBarcodeID + kAdvanceBarcodeFirstNumber),
                                  static_cast<uint8_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpAdvanceBarcodeItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    // An answer of 12 bytes or fewer, or one that is not a success, is reported and ends the push.
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, index, total);
        return rcStop;
    }
    // Only an answer that echoes the first number of the packet just sent confirms it and moves
    // FDataIndex on; any other answer goes to RetryOtherPacket.
    if (TSttpProtocol::GetHeadInfo(Data).Param ==
        static_cast<uint16_t>(firstBarcodeID + kAdvanceBarcodeFirstNumber)) {
        FDataIndex = Index + 1;
        return ConfirmPacket(*this, index);
    }
    return RetryOtherPacket(*this, index);
}

TSDKSttpSendResult TSDKSttpAdvanceBarcodeItem::Up_GetSendData(int32_t, TMyBytes& Data)
{
    // Here FTotal is a count of values; one answer can carry several, so recevecount may jump by
    // more than one.
    if (recevecount >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FTotal), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdAdvanceBarcodeUp, static_cast<uint16_t>(recevecount + kAdvanceBarcodeFirstNumber));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpAdvanceBarcodeItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, static_cast<uint32_t>(Index) + 1, total);
        return rcStop;
    }
    if (Index == 0) AppendExportLine(u"ID\tValue");
    TMyBytes payload = TSttpProtocol::GetData(Data);
    // The payload is cut to the data length the answer states, with a negative length counting as
    // 0.
    payload.resize(std::min(payload.size(), static_cast<size_t>(std::max(AnswerDataLength(Data), 0))));
    const int32_t before = recevecount;
    // A length that starts at the last byte or runs past the end is a broken tail: it is left out.
    for (size_t offset = sizeof kLead; offset + 2 <= payload.size();) {
        const size_t length = BytesToWordBigEndian(payload, offset);
        offset += 2;
        if (offset + length > payload.size()) break;
        // IDs follow the running count: the first value read gets kAdvanceBarcodeFirstNumber, and
        // each later one the next number up.
        std::u16string line = IntText(int64_t{kAdvanceBarcodeFirstNumber} + recevecount) + u'\t';
        if (length > 0) {
            std::u16string value = GetBarcodeStr(payload, offset, length, DeviceCodePage());
            // Tabs are removed so the value cannot split its line into extra columns.
            std::erase(value, u'\t');
            line += value;
        }
        AppendExportLine(line);
        ++recevecount;
        offset += length;
    }
    // An answer without a single value would have the same request sent again without end.
    if (recevecount == before) {
        DoProgress(SDK_ERR_SHORT_DATA, static_cast<uint32_t>(recevecount), total);
        return rcStop;
    }
    return ConfirmPacket(*this, static_cast<uint32_t>(recevecount));
}

}  // namespace scalink
