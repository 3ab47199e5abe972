// Trays (data type 32): container definitions with their tare weights, 128 bytes each, four to a
// packet; download, upload (a count first, then pages of four) and delete.
#pragma once

#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdTrayDown = 0x400A;
inline constexpr uint16_t kCmdTrayUp = 0x500A;
inline constexpr uint16_t kCmdTrayDelete = 0x400B;
inline constexpr int32_t kTrayRecordSize = 128;
inline constexpr int32_t kTraysPerPacket = 4;

class TSDKSttpTrayItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpTrayItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    // Trays have no data cache: nothing to send.
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;
};

}  // namespace scalink
