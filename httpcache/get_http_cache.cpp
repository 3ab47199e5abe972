#include "httpcache/get_http_cache.h"

#include "items/custom_item.h"
#include "items/stream_item_data.h"
#include "support/save_file.h"
#include "support/stream.h"

#include <scalink/scalink.h>

#include <array>
#include <filesystem>
#include <utility>

namespace scalink {
namespace {

// The codes whose cache is one item's chunks, the codes of both entry points.
bool IsItemsCacheType(int32_t DataType)
{
    return DataType == SDK_DT_PLU || DataType == SDK_DT_HOTKEY ||
           (DataType >= SDK_DT_NOTE1 && DataType <= SDK_DT_NOTE4);
}

// The chunks of DataType's item over the file; none when the type has no item. Raises what the item
// raises (an input that cannot be read).
std::optional<TMyBytes> BuildItemsCache(const std::u16string& InFileName, int32_t DataType)
{
    const auto itemClass = TGetHttpCache::GetItem(DataType);
    if (!itemClass || !itemClass->CreateFromFile) return std::nullopt;
    TMyBytes cache;
    const auto item = itemClass->CreateFromFile(InFileName);
    AppendStreamItemData(*item, cache);
    return cache;
}

void AppendUInt32LE(TMyBytes& Out, uint32_t Value)
{
    for (int shift = 0; shift < 32; shift += 8) Out.push_back(static_cast<uint8_t>(Value >> shift));
}

// The label format, background and label file caches of one input, then their three lengths as
// 32-bit little-endian numbers, so that a reader finds the parts from the last 12 bytes. The parts
// are built in memory one after the other: nothing is written beside the input, so no part can be
// left behind when a later one fails, and an input in a folder the caller may not write to is no
// obstacle.
std::optional<TMyBytes> BuildTotalLabelCache(const std::u16string& InFileName)
{
    constexpr std::array<int32_t, 3> kParts = {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE};
    TMyBytes cache;
    std::array<uint32_t, 3> lengths{};
    for (size_t i = 0; i < kParts.size(); ++i) {
        const std::optional<TMyBytes> part = BuildItemsCache(InFileName, kParts[i]);
        if (!part) return std::nullopt;
        lengths[i] = static_cast<uint32_t>(part->size());
        cache.insert(cache.end(), part->begin(), part->end());
    }
    for (const uint32_t length : lengths) AppendUInt32LE(cache, length);
    return cache;
}

int32_t SaveCache(const std::u16string& OutFileName, const std::optional<TMyBytes>& Cache)
{
    return Cache && SaveFileReplacing(std::filesystem::path(OutFileName), *Cache) ? 1 : 0;
}

}  // namespace

std::optional<TMyBytes> TGetHttpCache::BuildFileCache(const std::u16string& InFileName, int32_t DataType)
{
    try {
        if (IsItemsCacheType(DataType)) return BuildItemsCache(InFileName, DataType);
        if (DataType == kDataTypeTotalLabelCache) return BuildTotalLabelCache(InFileName);
    } catch (...) {
        // An input that cannot be read, or anything else an item raises: no cache.
    }
    return std::nullopt;
}

int32_t TGetHttpCache::SDK_GetDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                        int32_t DataType)
{
    if (IsItemsCacheType(DataType)) return GetItemsDataCache(InFileName, OutFileName, DataType);
    if (DataType == kDataTypeTotalLabelCache) return GetTotalLabelCache(InFileName, OutFileName);
    return 0;
}

int32_t TGetHttpCache::GetItemsDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                         int32_t DataType)
{
    try {
        return SaveCache(OutFileName, BuildItemsCache(InFileName, DataType));
    } catch (...) {
        return 0;
    }
}

int32_t TGetHttpCache::GetTotalLabelCache(const std::u16string& InFileName, const std::u16string& OutFileName)
{
    try {
        return SaveCache(OutFileName, BuildTotalLabelCache(InFileName));
    } catch (...) {
        return 0;
    }
}

int32_t TGetHttpCache::SDK_GetDataStream(TMemoryStream& InStream, TMemoryStream& OutStream, int32_t DataType)
{
    if (!IsItemsCacheType(DataType)) return 0;
    return GetItemsDataStream(InStream, OutStream, DataType);
}

int32_t TGetHttpCache::GetItemsDataStream(TMemoryStream& InStream, TMemoryStream& OutStream, int32_t DataType)
{
    try {
        const auto itemClass = GetItem(DataType);
        if (!itemClass || !itemClass->CreateFromStream) return 0;
        TMyBytes cache;
        {
            const auto item = itemClass->CreateFromStream(&InStream);
            AppendStreamItemData(*item, cache);
        }
        // Only a finished cache replaces what the stream held.
        OutStream.Bytes() = std::move(cache);
        OutStream.Seek(0, TSeekOrigin::soEnd);
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace scalink
