// The RX4 hotkey file (data type 12289): sent as it is in 1024-byte packages; fetched by its size,
// its chunks and the scale's MD5 of it.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdRx4HotkeyFileDown = 0x4002;
inline constexpr uint16_t kCmdRx4HotkeyFileUp = 0x5002;
inline constexpr int32_t kRx4PackageSize = 1024;

// An action an RX4 item does not have (delete; the upload of the download-only ones): nothing is
// sent and the task ends at once with 257.
TSDKSttpSendResult Rx4ActionNotSupported(TSDKSttpCustomItem& Item);
// The file size at the start of an upload's first answer (Length payload bytes), at most
// INT32_MAX; false, after reporting (260, ReportIndex, FTotal), when the payload is shorter than 4.
bool Rx4UploadSize(TSDKSttpCustomItem& Item, const TMyBytes& Payload, size_t Length, uint32_t ReportIndex,
                   int32_t& Size);

class TSDKSttpRx4HotkeyFileItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpRx4HotkeyFileItem(TSDKTaskContext* SttpProtocol);

    // An empty or missing file sends nothing and ends with 320.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    // Index 0 asks for the size, 1 .. n for the chunks, n + 1 for the MD5; then progress 0.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t, TMyBytes&) override { return Rx4ActionNotSupported(*this); }
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    int32_t FTotalLength = 0;

protected:
    // The program item: the same download with another command.
    TSDKSttpRx4HotkeyFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd);

private:
    uint16_t FDownCmd;
};

}  // namespace scalink
