/*
 * Base of the items that write one setting in one packet, with FTotal fixed at one.
 * Down_GetSendData reports FMissingCode instead of sending when ReadFirstRowPair failed. Otherwise
 * it frames SettingData under FCmd, and once Index reaches FTotal it reports success at
 * DoneReportIndex. Answers go through AcceptSuccessAnswer.
 */
#include "items/device/setting_packet_item.h"

#include "items/commodity/table_steps.h"

namespace scalink {

TSDKSettingPacketItem::TSDKSettingPacketItem(TSDKTaskContext* SttpProtocol, uint16_t Cmd)
    : TSDKSttpCustomItem(SttpProtocol), FCmd(Cmd)
{
    FTotal = 1;
}

uint32_t TSDKSettingPacketItem::DoneReportIndex(int32_t) const { return static_cast<uint32_t>(FDataIndex); }

bool TSDKSettingPacketItem::ReadFirstRowPair(std::u16string& First, std::u16string& Second)
{
    // Lines as the line index finds them, so that files with LF line ends work as well as CR LF.
    IndexImportLines();
    // FTotal is set to one packet again after the line index is built.
    FTotal = 1;
    const TSKDExecParams& params = ExecParams();
    const TMyStrings row = ReadImportValues(params.FileStream, params.FileCodePage, 0);
    // An empty file is told apart first, so it reports IMPORT_EMPTY rather than SETTING_MISSING.
    if (FImportLinesInfo.empty()) {
        FMissingCode = SDK_ERR_IMPORT_EMPTY;
    } else if (row.size() < 2) {
        FMissingCode = SDK_ERR_SETTING_MISSING;
    } else {
        First = row[0];
        Second = row[1];
        return true;
    }
    return false;
}

TSDKSttpSendResult TSDKSettingPacketItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal) {
        DoProgress(SDK_OK, DoneReportIndex(Index), total);
        return srExit;
    }
    if (FMissingCode != 0) {
        DoProgress(FMissingCode, 0, total);
        return srExit;
    }
    // SettingData is called on every send, so a resent packet is built afresh.
    Data = Package(FCmd, static_cast<uint16_t>(Index), SettingData());
    return srContinue;
}

TSDKSttpRecvCheck TSDKSettingPacketItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto done = static_cast<uint32_t>(Index) + 1;
    return AcceptSuccessAnswer(*this, Index, Data, done, done, static_cast<uint32_t>(Index));
}

}  // namespace scalink
