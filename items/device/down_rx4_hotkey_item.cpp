/*
 * Sends an RX4 hotkey table as a flat byte stream, for download only. On download, the constructor
 * reads the import file's rows, joins all their cells into bytes with TableBytes, and cuts those
 * bytes into 1024-byte packages. Down_GetSendData sends the package named by Index and counts sent
 * packages in FDataIndex. Down_SetRecvData reports that count against FTotal, which holds the byte
 * count rather than the package count.
 */
#include "items/device/down_rx4_hotkey_item.h"

#include "items/code_page.h"
#include "items/device/rx4_hotkey_file_item.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

TSDKSttpDownRx4HotkeyItem::TSDKSttpDownRx4HotkeyItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    const TSKDExecParams& params = ExecParams();
    // Upload and delete answer through Rx4ActionNotSupported, so nothing is prepared for them.
    if (params.ProcType != ptDown) return;
    GetStingData = TSDKUtils::GetImportStringsDynArray(params.FileStream, params.FileCodePage);
    // The bytes use the system code page, whatever code page the import file was read in.
    GetByteData = TableBytes(GetStingData, kCodePageSystem);
    // Example: 2500 bytes give packages of 1024, 1024 and 452 bytes, so iCount is 2.
    for (size_t at = 0; at < GetByteData.size(); at += kRx4PackageSize) {
        const size_t size = std::min<size_t>(kRx4PackageSize, GetByteData.size() - at);
        PackByteData.emplace_back(GetByteData.begin() + static_cast<ptrdiff_t>(at),
                                  GetByteData.begin() + static_cast<ptrdiff_t>(at + size));
    }
    // This is the index of the last package; it is 0 for one package or for none.
    iCount = PackByteData.empty() ? 0 : static_cast<int32_t>(PackByteData.size()) - 1;
    // Counts bytes, so the progress total is in bytes while the index counts packages.
    FTotal = static_cast<int32_t>(GetByteData.size());
}

TMyBytes TSDKSttpDownRx4HotkeyItem::TableBytes(const TMyStringsDynArray& Rows, int32_t CodePage)
{
    TMyBytes bytes;
    for (const TMyStrings& row : Rows) {
        // Each cell is copied, so removing characters leaves GetStingData unchanged.
        for (std::u16string cell : row) {
            // A line ended by a lone line feed stays inside its row; it is no content either.
            std::erase(cell, u'\n');
            std::erase(cell, u'\r');
            const TMyBytes encoded = EncodeText(cell, CodePage);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
    }
    return bytes;
}

void TSDKSttpDownRx4HotkeyItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Import only: a tab-separated text whose cells, the header line's included, reach the scale as "
                    "they are (not trimmed, in the system's code page) one after another, without tabs or line "
                    "breaks, in packages of 1024 bytes; lines of blanks only are left out, and a text that "
                    "yields no bytes is not sent (320). No fixed columns.";
}

TSDKSttpSendResult TSDKSttpDownRx4HotkeyItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // A table that yields no bytes ends at once, with 0 of 0.
    if (PackByteData.empty()) {
        DoProgress(SDK_ERR_NOTHING_TO_SEND, 0, 0);
        return srExit;
    }
    // FDataIndex reaches iCount + 1 once the last package has been sent; an Index outside the
    // packages also ends the task, reported as success.
    if (FDataIndex == iCount + 1 || Index < 0 || static_cast<size_t>(Index) >= PackByteData.size()) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    ++FDataIndex;
    Data = Package(kCmdRx4HotkeyTableDown, static_cast<uint16_t>(Index), PackByteData[static_cast<size_t>(Index)]);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpDownRx4HotkeyItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    // A short answer is reported at Index + 1, while every other answer is reported at the number
    // of packages sent so far.
    if (Data.size() < 13) {
        DoCommonProgress(Data, static_cast<uint32_t>(Index) + 1, total);
        return rcStop;
    }
    if (TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, static_cast<uint32_t>(FDataIndex), total);
        return rcStop;
    }
    DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FDataIndex), total);
    return rcContinue;
}

}  // namespace scalink
