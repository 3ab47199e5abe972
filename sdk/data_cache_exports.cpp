// The data cache exports. Note the naming: the plain name takes 8-bit text, the W name UTF-16.
#include "sdk/exec_special.h"
#include "sdk/export_args.h"

#include <scalink/scalink.h>

using namespace scalink;

extern "C" {

SDK_API int32_t SDK_CALL SDK_GetDataCacheW(const char16_t* InFileName, const char16_t* OutFileName,
                                           int32_t DataType)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::SDK_GetDataCache(WideArg(InFileName), WideArg(OutFileName), DataType);
    } catch (...) {
        return 0;
    }
}

SDK_API int32_t SDK_CALL SDK_GetDataCache(const char* InFileName, const char* OutFileName, int32_t DataType)
{
    try {
        return SDK_GetDataCacheW(AnsiArg(InFileName).c_str(), AnsiArg(OutFileName).c_str(), DataType);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
