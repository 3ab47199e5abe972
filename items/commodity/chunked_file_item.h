// A file sent to the scale as it is: a packet that announces its size, then numbered chunks of at
// most 1024 bytes, each echoed by the scale; delete is one request. The hotkey file and the text
// files differ only in their commands (and the custom text in converting the file first).
#pragma once

#include "items/custom_item.h"

#include <functional>

namespace scalink {

inline constexpr int32_t kFileChunkSize = 1024;

class ChunkedFileItem : public TSDKSttpCustomItem {
public:
    ChunkedFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t DelCmd);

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
};

// Appends Value as 4 little-endian bytes.
void AppendLE32(TMyBytes& Data, uint32_t Value);
// The little-endian number at Offset; Data must hold 4 bytes there.
uint32_t ReadLE32(const TMyBytes& Data, size_t Offset);

}  // namespace scalink
