/*
 * Sends and fetches a touch-screen scale's file as a size packet, 1024-byte chunks and an MD5
 * packet. For a download, the constructor sizes the task's stream, SizeChunksMd5Data builds each
 * packet's data from it, and Down_SetRecvData advances FDataIndex on each success answer. An
 * upload widens FTotal from the size answer, writes each chunk to the export file and to
 * FReceived, and compares the MD5 answer with the MD5 of FReceived. Upload reports count FTotal +
 * 1 packets.
 */
#include "items/device/touch_file_item.h"

#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "items/md5_text.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <limits>

namespace scalink {
namespace {

// The size travels as a 32-bit number; the last chunk's offset must stay countable too.
constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max() - kTouchFileChunk;

// Size packet + chunks + MD5 packet.
int32_t PacketCount(int64_t Size) { return static_cast<int32_t>((Size + kTouchFileChunk - 1) / kTouchFileChunk) + 2; }

// Upper-cases only a to z, so two hexadecimal digests compare regardless of case.
std::u16string UpperAscii(std::u16string Text)
{
    for (char16_t& c : Text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return Text;
}

}  // namespace

TMyBytes SizeChunksMd5Data(TStream& File, int32_t Size, int32_t Index, int32_t Total)
{
    TMyBytes data;
    if (Index == 0) {
        // The size is written big-endian: 2500 (0x9C4) gives 00 00 09 C4.
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(Size) >> shift));
    } else if (Index == Total - 1) {
        File.SetPosition(0);
        const TMyBytes all = File.ReadRest();
        // The digest covers the stream from byte 0 but never more than Size bytes.
        const std::string md5 = Md5Text(all.data(), std::min<size_t>(all.size(), static_cast<size_t>(Size)));
        data.assign(md5.begin(), md5.end());
    } else {
        // Chunk Index starts at (Index - 1) * 1024: for 2500 bytes, index 3 starts at 2048 and is
        // clamp(452, 0, 1024) = 452 bytes long. The clamp keeps the length from going negative.
        const int64_t offset = int64_t{Index - 1} * kTouchFileChunk;
        data.resize(static_cast<size_t>(std::clamp<int64_t>(Size - offset, 0, kTouchFileChunk)));
        File.SetPosition(offset);
        File.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    }
    return data;
}

TSDKSttpTouchFileItem::TSDKSttpTouchFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t UpCmd)
    : TSDKSttpCustomItem(SttpProtocol), FDownCmd(DownCmd), FUpCmd(UpCmd)
{
    FTotal = 1;
    // A download with a missing or oversized file keeps FTotal 1 and FTotalLength 0, and
    // Down_GetSendData then refuses it at index 0.
    if (ExecParams().ProcType != ptDown) return;
    const TStream* file = ExecParams().FileStream;
    if (!file || file->Size() > kMaxFileSize) return;
    FTotalLength = static_cast<int32_t>(file->Size());
    // 2500 bytes give 3 chunks + 2 = 5 packets; an empty file gives 2 packets and is refused at
    // index 0.
    FTotal = PacketCount(FTotalLength);
}

void TSDKSttpTouchFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Any file, sent byte for byte: its size, 1024-byte chunks and its MD5; an upload brings it "
                    "back the same way and checks the MD5. Not a table.";
}

TSDKSttpSendResult TSDKSttpTouchFileItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    TStream* file = ExecParams().FileStream;
    // The file is judged only at the first packet, and later packets rely on that check.
    if (Index == 0) {
        // An empty file would replace the scale's settings with nothing.
        const uint32_t refusal = !file || file->Size() == 0 ? SDK_ERR_IMPORT_EMPTY
                                 : file->Size() > kMaxFileSize ? SDK_ERR_FILE_TOO_LARGE
                                                               : 0;
        if (refusal != 0) {
            DoProgress(refusal, 0, total);
            return srExit;
        }
    }
    // This line is reached only after index 0's checks have passed, so the stream exists and fits.
    Data = Package(FDownCmd, static_cast<uint16_t>(Index), SizeChunksMd5Data(*file, FTotalLength, Index, FTotal));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTouchFileItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() < 13) {
        DoProgress(SDK_ERR_ANSWER_FORM, static_cast<uint32_t>(Index) + 1, total);
        return rcStop;
    }
    if (TSttpProtocol::GetHeadInfo(Data).CMD == kCmdSuccess) {
        FDataIndex = Index + 1;
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(Index) + 1, total);
        return rcContinue;
    }
    // A refused packet ends the transfer: going on would end with a success the scale never gave.
    DoCommonProgress(Data, static_cast<uint32_t>(FDataIndex), total);
    return rcStop;
}

TSDKSttpSendResult TSDKSttpTouchFileItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // After the size answer, FTotal is the chunks + 1, so requests run from 0 to FTotal (the MD5)
    // and this exits at FTotal + 1. For 2500 bytes, requests go from 0 to 4 and the final report
    // is 5 of 5.
    if (Index >= FTotal + 1) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal) + 1);
        return srExit;
    }
    Data = Package(FUpCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTouchFileItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    // An answer with another command is no file: the job fails rather than end as a success.
    if (Data.size() < 13 || TSttpProtocol::GetHeadInfo(Data).CMD != FUpCmd) {
        DoCommonProgress(Data, reportIndex, static_cast<uint32_t>(FTotal) + 1);
        return rcStop;
    }
    TMyBytes payload = TSttpProtocol::GetData(Data);
    // The payload is cut to the length the answer declares.
    payload.resize(static_cast<size_t>(AnswerDataLength(Data)));
    TStream* file = ExecParams().FileStream;
    if (Index == 0) {
        // The size may take 1 to 8 bytes; it is read big-endian and capped at kMaxFileSize.
        if (payload.empty() || payload.size() > 8) {
            DoProgress(SDK_ERR_SHORT_DATA, reportIndex, static_cast<uint32_t>(FTotal) + 1);
            return rcStop;
        }
        uint64_t size = 0;
        for (uint8_t byte : payload) size = size << 8 | byte;
        FTotalLength = static_cast<int32_t>(std::min<uint64_t>(size, kMaxFileSize));
        FTotal = PacketCount(FTotalLength) - 1;
        // The export file holds the scale's bytes alone, without a byte-order mark.
        file->SetPosition(0);
        file->SetSize(0);
        // FReceived starts empty so the digest covers only this transfer's chunks.
        FReceived.clear();
    } else if (Index == FTotal) {
        // The scale's digest is decoded with the device code page before the case-blind
        // comparison.
        const std::u16string md5 =
            TMySysData::GetASC(payload.data(), static_cast<int32_t>(payload.size()), static_cast<uint32_t>(DeviceCodePage()));
        const std::string mine = Md5Text(FReceived.data(), FReceived.size());
        if (UpperAscii(md5) != UpperAscii(std::u16string(mine.begin(), mine.end()))) {
            DoProgress(SDK_ERR_FILE_CHECK, reportIndex, static_cast<uint32_t>(FTotal) + 1);
            return rcStop;
        }
    } else {
        // Each chunk goes both to the export file and into FReceived, which the MD5 step checks.
        file->WriteBytes(payload);
        FReceived.insert(FReceived.end(), payload.begin(), payload.end());
    }
    DoProgress(SDK_PROGRESS, reportIndex, static_cast<uint32_t>(FTotal) + 1);
    return rcContinue;
}

TSDKSttpTouchParamSetingItem::TSDKSttpTouchParamSetingItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpTouchFileItem(SttpProtocol, kCmdTouchParamDown, kCmdTouchParamUp)
{
}

TSDKSttpTouchScaleHotKeyItem::TSDKSttpTouchScaleHotKeyItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpTouchFileItem(SttpProtocol, kCmdTouchHotkeyDown, kCmdTouchHotkeyUp)
{
}

}  // namespace scalink
