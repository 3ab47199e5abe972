// The RX4 parameter file (data type 19). Download: one package of the size and the file when it
// fits in 1024 bytes; otherwise a first package marked 4 with 1020 file bytes, then 1024-byte
// packages, the last one padded with zeros. Upload: the size and the first chunk, then chunks.
#pragma once

#include "items/device/rx4_hotkey_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdRx4ParameterDown = 0x4004;
inline constexpr uint16_t kCmdRx4ParameterUp = 0x5004;

class TSDKSttpDownRx4ParameterItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpDownRx4ParameterItem(TSDKTaskContext* SttpProtocol);

    // Reads the task's file by name at each step; a file that cannot be read ends the task with
    // 258.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    // Writes the file's bytes (never more than its size) as they come; an answer for another
    // package is waited past while retries last, then 263.
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t, TMyBytes&) override { return Rx4ActionNotSupported(*this); }

    void DescribeColumns(TSDKItemColumns& Columns) const override;

    // The package count of a download of a file of Size bytes: the file and its 4-byte head.
    static int32_t PackagesFor(int64_t Size);

    int32_t FOffset = 0;
    TMyBytes FData;
    int32_t FTotalLength = 0;

private:
    // Appends up to the file's size.
    void WriteFileBytes(const uint8_t* Bytes, size_t Length);
    int64_t FWritten = 0;
};

}  // namespace scalink
