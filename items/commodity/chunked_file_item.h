// A file sent to the scale as it is: a packet that announces its size, then numbered chunks of at
// most 1024 bytes, each echoed by the scale; delete is one request. Every 32-bit number in the data
// is little-endian:
//   packet 0:     0, then the file size
//   packet k > 0: k, then the file bytes from (k - 1) * 1024, 1024 of them or what remains
// Without the size packet (the zip file) chunk k holds the bytes from k * 1024. The hotkey file, the
// text files and the image and font files of the scale differ only in their commands (and the
// custom text in converting the file first).
#pragma once

#include "items/custom_item.h"
#include "items/file_chunks.h"

#include <functional>

namespace scalink {

class ChunkedFileItem : public TSDKSttpCustomItem {
public:
    ChunkedFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t DelCmd, bool SizePacket = true);

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    int32_t FTotalLength = 0;  // bytes of the file

protected:
    // Sizes the download from the task's stream as it now is (a derived item may have rewritten it);
    // other actions send one request.
    void PrepareTransfer();
    // The answer's echo of the chunk number Index in its first four data bytes: a match runs
    // OnConfirmed with the data (the echo included), reports (1, Index + 1, FTotal) and continues;
    // fewer than four data bytes report 260; another number follows the retry rule (then 263).
    TSDKSttpRecvCheck ConfirmEcho(int32_t Index, const TMyBytes& Data,
                                  const std::function<void(const TMyBytes& Payload)>& OnConfirmed = {});

private:
    uint16_t FDownCmd;
    uint16_t FDelCmd;
    bool FSizePacket;
};

}  // namespace scalink
