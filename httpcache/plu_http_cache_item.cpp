/*
 * Builds bare PLU cache records. The constructor loads the input, indexes the rows and caps their
 * count. Each Stream_GetSendData call encodes one row into a zeroed record buffer.
 */
#include "httpcache/plu_http_cache_item.h"

#include "httpcache/plu_http_cache_fields.h"
#include "support/stream.h"

namespace scalink {

TSDKSttpPLUHttpCacheItem::TSDKSttpPLUHttpCacheItem(const std::u16string& AFileName)
    : TSDKSttpPLUItem(TBareStreamItem{})
{
    TSDKSttpPLUHttpCacheItem::InitFields();
    Prepare(OpenHttpCacheFile(AFileName, FileStream, AParams));
}

TSDKSttpPLUHttpCacheItem::TSDKSttpPLUHttpCacheItem(TMemoryStream* AFileStream)
    : TSDKSttpPLUItem(TBareStreamItem{})
{
    TSDKSttpPLUHttpCacheItem::InitFields();
    Prepare(OpenHttpCacheStream(AFileStream, AParams));
}

void TSDKSttpPLUHttpCacheItem::InitFields()
{
    // Without a task the PLU record has its 8-digit layout.
    TSDKSttpPLUItem::InitFields();
    // Keeps the PLU record's first 50 entries and drops the rest, so the cache's own fields take
    // over from offset 340.
    FFields.resize(kPLUHttpCacheSharedFields);
    AppendPLUHttpCacheFields(FFields);
}

void TSDKSttpPLUHttpCacheItem::Prepare(const THttpCacheText& Text)
{
    FText = Text;
    FUnitPriceMultiple = 100;
    IndexImportLines(AParams.FileStream, Text.LineCodePage, Text.TextCodePage);
    CapTotal();
}

TSDKSttpSendResult TSDKSttpPLUHttpCacheItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data.clear();
    FChangePriceFlag = 0;
    if (Index >= FTotal || !AParams.FileStream) return srExit;
    // Zero-filling first leaves every byte that no field writes, such as Reserve, at 0.
    Data.assign(kPLURecordSize, 0);
    // NameExpand is filled only from its own column: Name1 does not spill into it.
    const TSDKSttpSendResult result =
        EncodeRecord(Index, Data.data(), AParams.FileStream, FText.TextCodePage, DeviceCodePage(), false);
    if (result == srContinue) return srContinue;
    // A failed row hands back no data with its result, so the caller never gets a partial record.
    Data.clear();
    return result;
}

}  // namespace scalink
