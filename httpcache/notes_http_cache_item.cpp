/*
 * Builds notes cache records from import rows. The constructor loads the input, indexes its lines
 * in the chosen code pages and caps the row count. Each Stream_GetSendData call then reads one
 * row's values and packs them into a bare record.
 */
#include "httpcache/notes_http_cache_item.h"

#include "items/commodity/notes_item.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {
namespace {

constexpr int32_t kLFCodeCount = 8;

}  // namespace

TSDKSttpNotesHttpCacheItem::TSDKSttpNotesHttpCacheItem(const std::u16string& AFileName)
    : TSDKSttpCustomItem(AFileName)
{
    TSDKSttpNotesHttpCacheItem::InitFields();
    Prepare(OpenHttpCacheFile(AFileName, FileStream, AParams));
}

TSDKSttpNotesHttpCacheItem::TSDKSttpNotesHttpCacheItem(TMemoryStream* AFileStream)
    : TSDKSttpCustomItem(AFileStream)
{
    TSDKSttpNotesHttpCacheItem::InitFields();
    Prepare(OpenHttpCacheStream(AFileStream, AParams));
}

TSDKSttpNotesHttpCacheItem::~TSDKSttpNotesHttpCacheItem() = default;

void TSDKSttpNotesHttpCacheItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = TSDKSttpNotesItem::NoteFields(kLFCodeCount);
}

void TSDKSttpNotesHttpCacheItem::Prepare(const THttpCacheText& Text)
{
    FText = Text;
    IndexImportLines(AParams.FileStream, Text.LineCodePage, Text.TextCodePage);
    // The cap holds even for a large input: 12000 indexed rows give FTotal 10000, and 300 rows
    // keep 300.
    FTotal = std::min(FTotal, kNotesHttpCacheMaxRows);
}

TSDKSttpSendResult TSDKSttpNotesHttpCacheItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data.clear();
    // A null stream ends the cache at once, with no data.
    if (Index >= FTotal || !AParams.FileStream) return srExit;
    const TMyStrings values = ReadImportValues(AParams.FileStream, FText.TextCodePage, Index);
    // A row with too few or too many values ends the cache at that row with empty Data. Records
    // already handed out stand.
    if (values.size() != FImportFieldIndexs.size()) return srExit;
    // The 8-digit note number is plain BIN: no importer rejects a row, so FFlag stays as it is.
    FFlag = srNone;
    // The record size and DeviceCodePage (936 by default) are fixed, so every record has the same
    // length.
    Data = ImportValuesToRecord(values, kNoteRecordSize, DeviceCodePage);
    return srContinue;
}

}  // namespace scalink
