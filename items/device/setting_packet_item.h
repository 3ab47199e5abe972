// The items that write one setting in one packet (clock, Wi-Fi, address): one index, the packet
// built when it is sent, and the acknowledgement rule they share. Download only.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSettingPacketItem : public TSDKSttpCustomItem {
public:
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;

protected:
    TSDKSettingPacketItem(TSDKTaskContext* SttpProtocol, uint16_t Cmd);

    // The packet's data, built each time it is sent.
    virtual TMyBytes SettingData() = 0;
    // The index of the final report (0) once the setting is acknowledged.
    virtual uint32_t DoneReportIndex(int32_t Index) const;

    // The cells 0 and 1 of the first data row of the task's import file, by position (the header's
    // names are not read). Without them FMissingCode says why and nothing will be sent.
    bool ReadFirstRowPair(std::u16string& First, std::u16string& Second);

    uint16_t FCmd;
    uint32_t FMissingCode = 0;  // reported instead of sending when not 0
};

}  // namespace scalink
