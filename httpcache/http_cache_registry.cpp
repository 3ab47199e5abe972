// The HTTP cache item of every data code; cache items never run in a task, so they have only their
// stream-mode constructors. An item that is built adds its header above and its line
// below, sorted by code, with blank lines between entries.
#include "httpcache/get_http_cache.h"
#include "httpcache/hotkey_http_cache_item.h"
#include "httpcache/label_http_cache_items.h"
#include "httpcache/notes_http_cache_item.h"
#include "httpcache/plu_http_cache_item.h"

namespace scalink {
namespace {

const TSDKItemRegistration kHttpCacheItems[] = {
    {0, StreamItemClassOf<TSDKSttpPLUHttpCacheItem>()},

    {3, StreamItemClassOf<TSDKSttpHotkeyHttpCacheItem>()},

    {5, StreamItemClassOf<TSDKSttpNotesHttpCacheItem>()},

    {6, StreamItemClassOf<TSDKSttpNotesHttpCacheItem>()},

    {7, StreamItemClassOf<TSDKSttpNotesHttpCacheItem>()},

    {8, StreamItemClassOf<TSDKSttpNotesHttpCacheItem>()},

    {8192, StreamItemClassOf<TSDKSttpLabelFormatHttpCacheItem>()},

    {8193, StreamItemClassOf<TSDKSttpLabelBackGroundHttpCacheItem>()},

    {8194, StreamItemClassOf<TSDKSttpLabelFileHttpCacheItem>()},
};

}  // namespace

std::optional<TSDKSttpCustomItemClass> TGetHttpCache::GetItem(int32_t DataType)
{
    for (const TSDKItemRegistration& entry : kHttpCacheItems) {
        if (entry.DataType == DataType) return entry.Class;
    }
    return std::nullopt;
}

}  // namespace scalink
