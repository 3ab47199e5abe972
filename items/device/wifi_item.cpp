/*
 * Builds the Wi-Fi payload for a download from the first data row of the import file and describes
 * its two text columns. Only a ptDown construction fills TempWifiData, which SettingData returns.
 */
#include "items/device/wifi_item.h"

#include "items/code_page.h"
#include "items/item_columns.h"

namespace scalink {

TSDKSttpWifiItem::TSDKSttpWifiItem(TSDKTaskContext* SttpProtocol) : TSDKSettingPacketItem(SttpProtocol, kCmdWifiDown)
{
    // For any other action TempWifiData stays empty.
    if (ExecParams().ProcType != ptDown) return;
    std::u16string first, second;
    // When ReadFirstRowPair fails, TempWifiData stays empty.
    if (!ReadFirstRowPair(first, second)) return;
    // Cut after 30 bytes, even inside a character, and zero-padded.
    TempWifiData.assign(2 * kWifiTextSize, 0);
    TMySysData::SetText(first, TempWifiData.data(), kWifiTextSize, kCodePageSystem);
    TMySysData::SetText(second, TempWifiData.data() + kWifiTextSize, kWifiTextSize, kCodePageSystem);
}

void TSDKSttpWifiItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "The first two cells of the first data row, by position: the header line is skipped and its "
                    "names are not read. Texts in this PC's character set, not the scale's.";
    // 60 bytes: the SSID at offset 0 and the password at offset 30, each kWifiTextSize long.
    Columns.RecordSize = 2 * kWifiTextSize;
    Columns.Columns.push_back({"SSID", 0, kWifiTextSize, "Text", "", "first cell"});
    Columns.Columns.push_back({"Password", kWifiTextSize, kWifiTextSize, "Text", "", "second cell"});
}

}  // namespace scalink
