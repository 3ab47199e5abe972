/*
 * Moves the RX4 parameter file as raw bytes. For download, the constructor sizes the task with
 * PackagesFor. Each Down_GetSendData call reopens the file by name and continues from FOffset,
 * which it advances by the bytes that package consumed. For upload, the first answer gives the
 * size and sets FTotal, and WriteFileBytes caps every write at that size, so padding never reaches
 * the export file.
 */
#include "items/device/down_rx4_parameter_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/export_file_bytes.h"
#include "items/device/rx4_hotkey_file_item.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <filesystem>

namespace scalink {
namespace {

constexpr int32_t kHeadSize = 4;

// Most significant byte first: 1000 is written as 00 00 03 E8.
void PutBE32(uint8_t* at, uint32_t value)
{
    for (int i = 3; i >= 0; --i, value >>= 8) at[i] = static_cast<uint8_t>(value);
}

}  // namespace

TSDKSttpDownRx4ParameterItem::TSDKSttpDownRx4ParameterItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol), FData(kRx4PackageSize, 0)
{
    const TSKDExecParams& params = ExecParams();
    switch (params.ProcType) {
    case ptDown:
        // The size is capped at INT32_MAX; when there is no stream it stays 0, which still gives
        // one package holding only the head.
        if (params.FileStream) FTotalLength = static_cast<int32_t>(std::min<int64_t>(params.FileStream->Size(), INT32_MAX));
        FTotal = PackagesFor(FTotalLength);
        break;
    case ptUp: FTotal = 1; break;
    default: break;
    }
}

int32_t TSDKSttpDownRx4ParameterItem::PackagesFor(int64_t Size)
{
    // The 4-byte head counts toward the first package: 1020 bytes make 1 package, 1021 make 2, and
    // 0 make 1.
    return static_cast<int32_t>((Size + kHeadSize + kRx4PackageSize - 1) / kRx4PackageSize);
}

TSDKSttpSendResult TSDKSttpDownRx4ParameterItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Index reaches FTotal only after the last package has been confirmed.
    if (Index == FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    try {
        // The file is opened anew at each step, so only FOffset links one package to the next.
        TFileStream file(std::filesystem::path(ExecParams().FileName), TFileStream::fmOpenRead);
        file.SetPosition(FOffset);
        const int64_t rest = std::max<int64_t>(file.Size() - FOffset, 0);
        // Example for a 3000-byte file, with FTotal 3: index 0 sends head 4 and bytes 0 to 1019;
        // index 1 sends 1024 bytes, with FOffset now 2044; index 2 has 956 bytes left, takes the
        // last branch and pads them to 1024.
        if (rest + kHeadSize > kRx4PackageSize) {
            FData.assign(kRx4PackageSize, 0);
            if (Index == 0) {
                // Several packages: the head says 4, not the size.
                PutBE32(FData.data(), kHeadSize);
                file.ReadBuffer(FData.data() + kHeadSize, kRx4PackageSize - kHeadSize);
                FOffset += kRx4PackageSize - kHeadSize;
            } else {
                // 1021 to 1023 bytes left still take a package of their own: zeros follow them.
                file.ReadBuffer(FData.data(), std::min<int64_t>(rest, kRx4PackageSize));
                FOffset += kRx4PackageSize;
            }
        } else if (Index == 0) {
            FData.assign(static_cast<size_t>(rest + kHeadSize), 0);
            // The head holds the file's size only when head and file fit in a single package.
            PutBE32(FData.data(), static_cast<uint32_t>(FTotalLength));
            file.ReadBuffer(FData.data() + kHeadSize, rest);
            // The file is used up here; FOffset goes back to 0, so a later run starts again from
            // the beginning.
            FOffset = 0;
        } else {
            // The last package of a longer file keeps its 1024 bytes; zeros follow the file's end.
            FData.assign(kRx4PackageSize, 0);
            file.ReadBuffer(FData.data(), rest);
            // The file is fully sent, so the offset goes back to the start.
            FOffset = 0;
        }
    } catch (const EStreamError&) {
        // The report names the package that could not be read.
        DoProgress(SDK_ERR_IMPORT_LOAD, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdRx4ParameterDown, static_cast<uint16_t>(Index), FData);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpDownRx4ParameterItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // The report counts packages, and a success answer moves it on to Index + 1.
    const auto next = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    DoProgress(SDK_PROGRESS, next, static_cast<uint32_t>(FTotal));
    return rcContinue;
}

void TSDKSttpDownRx4ParameterItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "The RX4 parameter file byte for byte, both ways. Sent after a 4-byte big-endian head that holds "
                    "the file's size when file and head fit in 1024 bytes, else 4; the file then fills packages "
                    "of 1024 bytes (1020 in the first), the last one padded with zeros. A fetched file has no "
                    "byte-order mark; not a table.";
}

TSDKSttpSendResult TSDKSttpDownRx4ParameterItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdRx4ParameterUp);
}

void TSDKSttpDownRx4ParameterItem::WriteFileBytes(const uint8_t* Bytes, size_t Length)
{
    // Room is the announced size minus the bytes written; once it reaches 0, further bytes, such
    // as a padded last package, are dropped.
    const auto room = static_cast<size_t>(std::max<int64_t>(FTotalLength - FWritten, 0));
    const size_t take = std::min(Length, room);
    AppendExportBytes(*this, Bytes, take);
    FWritten += static_cast<int64_t>(take);
}

TSDKSttpRecvCheck TSDKSttpDownRx4ParameterItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto next = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdRx4ParameterUp) {
        DoCommonProgress(Data, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    const auto length = static_cast<size_t>(AnswerDataLength(Data));
    if (Index == 0) {
        // Rx4UploadSize reads the announced size into FTotalLength; when it returns false, the
        // upload stops here.
        if (!Rx4UploadSize(*this, payload, length, next, FTotalLength)) return rcStop;
        // The first answer is a package even for an empty file.
        FTotal = std::max<int32_t>(1, static_cast<int32_t>((int64_t{FTotalLength} + kRx4PackageSize - 1) / kRx4PackageSize));
        // The first package's file bytes start after its 4-byte head.
        WriteFileBytes(payload.data() + kHeadSize, length - kHeadSize);
    } else if (TSttpProtocol::GetHeadInfo(Data).Param != static_cast<uint16_t>(Index)) {
        // An answer that carries another package number is not written; RetryOtherPacket decides
        // whether to wait or stop.
        return RetryOtherPacket(*this, next);
    } else {
        WriteFileBytes(payload.data(), length);
    }
    DoProgress(SDK_PROGRESS, next, static_cast<uint32_t>(FTotal));
    FParamCount = 0;
    return rcContinue;
}

}  // namespace scalink
