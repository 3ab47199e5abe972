// The RX4 hotkey table (data type 20): every cell of the import file, the header included, as bytes
// in the system's code page, one after another, sent in 1024-byte packages.
#pragma once

#include "items/device/rx4_hotkey_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdRx4HotkeyTableDown = 0x4005;

class TSDKSttpDownRx4HotkeyItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpDownRx4HotkeyItem(TSDKTaskContext* SttpProtocol);

    // A table that yields no bytes sends nothing and ends with 320. The reports count packages in
    // the index and bytes in the total.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t, TMyBytes&) override { return Rx4ActionNotSupported(*this); }
    TSDKSttpSendResult Del_GetSendData(int32_t, TMyBytes&) override { return Rx4ActionNotSupported(*this); }

    // The bytes of a table's cells: each cell in CodePage, line breaks left out, nothing between.
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    static TMyBytes TableBytes(const TMyStringsDynArray& Rows, int32_t CodePage);

    TMyStringsDynArray GetStingData;
    TMyBytesDynArray PackByteData;
    TMyBytes GetByteData;
    int32_t iCount = 0;  // full packages before the last one
};

}  // namespace scalink
