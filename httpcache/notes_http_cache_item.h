// The notes HTTP cache item (data types 5 to 8, all alike): one bare 1024-byte note record of the
// 8-digit layout per import row, text in code page 936, at most 10000 records.
#pragma once

#include "httpcache/cache_input.h"
#include "items/custom_item.h"
#include "items/exec_params.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;

inline constexpr int32_t kNotesHttpCacheMaxRows = 10000;

class TSDKSttpNotesHttpCacheItem : public TSDKSttpCustomItem {
public:
    // From a file, read in the encoding its byte-order mark names; EStreamError when it cannot be read.
    explicit TSDKSttpNotesHttpCacheItem(const std::u16string& AFileName);
    // From UTF-8 text in memory without a mark; the stream stays the caller's.
    explicit TSDKSttpNotesHttpCacheItem(TMemoryStream* AFileStream);
    ~TSDKSttpNotesHttpCacheItem() override;

    void InitFields() override;
    // srContinue with the record of row Index, or srExit (no data) past the last row or at a row
    // whose value count differs from the header's.
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;

    int32_t FCMD = 0;  // no command: the cache has no frame
    TSDKSttpSendResult FFlag = srNone;
    TSKDExecParams AParams;
    int32_t DeviceCodePage = 936;
    std::unique_ptr<TMemoryStream> FileStream;  // the loaded file (file form only)

private:
    void Prepare(const THttpCacheText& Text);

    THttpCacheText FText;
};

}  // namespace scalink
