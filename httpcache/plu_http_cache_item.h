// The PLU HTTP cache item (data type 0 of the HTTP cache): one bare 512-byte PLU record per import
// row, without the Sttp frame. It reads rows, maps columns and converts values exactly as the PLU
// item does; only its field table differs from offset 340 on.
#pragma once

#include "httpcache/cache_input.h"
#include "items/commodity/plu_item.h"

#include <cstdint>
#include <string>

namespace scalink {

class TMemoryStream;

class TSDKSttpPLUHttpCacheItem : public TSDKSttpPLUItem {
public:
    // From a file, read in the encoding its byte-order mark names; EStreamError when it cannot be read.
    explicit TSDKSttpPLUHttpCacheItem(const std::u16string& AFileName);
    // From UTF-8 text in memory without a mark; the stream stays the caller's.
    explicit TSDKSttpPLUHttpCacheItem(TMemoryStream* AFileStream);

    void InitFields() override;
    // srContinue with the record of row Index, or srExit (no data) past the last row or at a row
    // whose value count differs from the header's.
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;

    int32_t FChangePriceFlag = 0;

private:
    void Prepare(const THttpCacheText& Text);

    THttpCacheText FText;
};

}  // namespace scalink
