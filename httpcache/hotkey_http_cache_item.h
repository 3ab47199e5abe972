// The hotkey HTTP cache item (data type 3): the 210 key records of the 8-digit layout, 1680 bytes,
// handed out as the 256-byte payloads (the last one 144) that the hotkey download sends, without
// the Sttp frame.
#pragma once

#include "items/custom_item.h"
#include "items/exec_params.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;

class TSDKSttpHotkeyHttpCacheItem : public TSDKSttpCustomItem {
public:
    // From a file, read in the encoding its byte-order mark names; EStreamError when it cannot be read.
    explicit TSDKSttpHotkeyHttpCacheItem(const std::u16string& AFileName);
    // From UTF-8 text in memory without a mark; the stream stays the caller's.
    explicit TSDKSttpHotkeyHttpCacheItem(TMemoryStream* AFileStream);
    ~TSDKSttpHotkeyHttpCacheItem() override;

    void InitFields() override;
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;

    TMyBytesDynArray FImportDatas;  // the payloads
    TSKDExecParams AParams;
    int32_t DeviceCodePage = 936;
    std::unique_ptr<TMemoryStream> FileStream;  // the loaded file (file form only)

private:
    // Reads the rows (the whole-table reader's code page: -1 is UTF-8 from the first byte).
    void Prepare(int32_t RowsCodePage);
};

}  // namespace scalink
