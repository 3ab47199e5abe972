// The HTTP cache exports. As with the data cache, the plain names take 8-bit text, the W names UTF-16.
#include "httpcache/get_http_cache.h"
#include "items/code_page.h"
#include "sdk/export_args.h"
#include "sdk/host_stream.h"
#include "support/stream.h"

#include <scalink/scalink.h>

using namespace scalink;

extern "C" {

SDK_API int32_t SDK_CALL SDK_GetHttpCacheW(const char16_t* InFileName, const char16_t* OutFileName,
                                           int32_t DataType)
{
    try {
        SDK_Initialize(0);
        return TGetHttpCache::SDK_GetDataCache(WideArg(InFileName), WideArg(OutFileName), DataType);
    } catch (...) {
        return 0;
    }
}

SDK_API int32_t SDK_CALL SDK_GetHttpCache(const char* InFileName, const char* OutFileName, int32_t DataType)
{
    try {
        return SDK_GetHttpCacheW(AnsiArg(InFileName).c_str(), AnsiArg(OutFileName).c_str(), DataType);
    } catch (...) {
        return 0;
    }
}

// The cache is built in memory and handed over only when complete, so a failure leaves the host's
// stream as it was, and no file is written.
SDK_API int32_t SDK_CALL SDK_GetHttpStreamW(const char16_t* InFileName, TSDKHostStream* OutStream,
                                            int32_t DataType)
{
    try {
        if (!IsUsableHostStream(OutStream)) return 0;
        SDK_Initialize(0);
        const auto cache = TGetHttpCache::BuildFileCache(WideArg(InFileName), DataType);
        if (!cache) return 0;
        return LoadHostStream(*OutStream, *cache) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

SDK_API int32_t SDK_CALL SDK_GetHttpStream(const char* InFileName, TSDKHostStream* const* OutStream,
                                           int32_t DataType)
{
    try {
        if (OutStream == nullptr) return 0;
        TSDKHostStream* const stream = *OutStream;
        return SDK_GetHttpStreamW(AnsiArg(InFileName).c_str(), stream, DataType);
    } catch (...) {
        return 0;
    }
}

SDK_API int32_t SDK_CALL SDK_GetStringStream(const char16_t* InString, TSDKHostStream* OutStream,
                                             int32_t DataType)
{
    try {
        if (!IsUsableHostStream(OutStream)) return 0;
        SDK_Initialize(0);
        // UTF-8 without a mark: the items read a stream from its first byte.
        TMemoryStream input(EncodeText(WideArg(InString), kCodePageUTF8));
        TMemoryStream output;
        if (TGetHttpCache::SDK_GetDataStream(input, output, DataType) != 1) return 0;
        return LoadHostStream(*OutStream, output.Bytes()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
