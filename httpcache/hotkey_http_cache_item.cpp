#include "httpcache/hotkey_http_cache_item.h"

#include "httpcache/cache_input.h"
#include "items/commodity/hotkey_item.h"
#include "items/sdk_utils.h"
#include "support/stream.h"

namespace scalink {
namespace {

constexpr int32_t kLFCodeCount = 8;
// GetImportStringsDynArray's code page for UTF-8 read from the first byte.
constexpr int32_t kUtf8FromFirstByte = -1;

}  // namespace

TSDKSttpHotkeyHttpCacheItem::TSDKSttpHotkeyHttpCacheItem(const std::u16string& AFileName)
    : TSDKSttpCustomItem(AFileName)
{
    TSDKSttpHotkeyHttpCacheItem::InitFields();
    Prepare(OpenHttpCacheFile(AFileName, FileStream, AParams).FileCodePage);
}

TSDKSttpHotkeyHttpCacheItem::TSDKSttpHotkeyHttpCacheItem(TMemoryStream* AFileStream)
    : TSDKSttpCustomItem(AFileStream)
{
    TSDKSttpHotkeyHttpCacheItem::InitFields();
    OpenHttpCacheStream(AFileStream, AParams);
    Prepare(kUtf8FromFirstByte);
}

TSDKSttpHotkeyHttpCacheItem::~TSDKSttpHotkeyHttpCacheItem() = default;

void TSDKSttpHotkeyHttpCacheItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = TSDKSttpHotkeytItem::KeyFields(kLFCodeCount);
}

void TSDKSttpHotkeyHttpCacheItem::Prepare(int32_t RowsCodePage)
{
    // Unlike a download, a lone LF ends a line too: a file written with LF line ends would otherwise
    // be one line whose keys all stay empty.
    TMyStringsDynArray rows = TSDKUtils::GetImportStringsDynArray(AParams.FileStream, RowsCodePage, true);
    // An empty input leaves every key empty, as a header without rows does: the table is always whole.
    if (rows.empty()) rows.emplace_back();
    FImportDatas =
        TSDKSttpHotkeytItem::KeyPayloads(rows, FFields, TSDKSttpHotkeytItem::KeyRecordSize(kLFCodeCount),
                                         static_cast<uint32_t>(DeviceCodePage));
    FTotal = static_cast<int32_t>(FImportDatas.size());
}

TSDKSttpSendResult TSDKSttpHotkeyHttpCacheItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (FDataIndex >= FTotal || Index < 0 || static_cast<size_t>(Index) >= FImportDatas.size()) return srExit;
    ++FDataIndex;
    Data = FImportDatas[static_cast<size_t>(Index)];
    return srContinue;
}

}  // namespace scalink
