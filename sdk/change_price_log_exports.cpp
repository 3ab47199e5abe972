// The single-shot price-change log exports.
#include "sdk/exec_special.h"
#include "sdk/export_args.h"

#include <scalink/scalink.h>

using namespace scalink;

extern "C" {

// Calls SDK_Initialize(0) before every upload, then uploads and clears the log. Any exception
// becomes SDK_ERR_EXCEPTION, so none crosses the C boundary.
SDK_API int32_t SDK_CALL SDK_UpChangePriceLog(uint32_t Addr, const char16_t* FileName)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::GetChangePriceLog(Addr, WideArg(FileName));
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

// The narrow name is converted and passed on to the wide export, so initialization happens there.
SDK_API int32_t SDK_CALL SDK_UpChangePriceLogA(uint32_t Addr, const char* FileName)
{
    try {
        return SDK_UpChangePriceLog(Addr, AnsiArg(FileName).c_str());
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

}  // extern "C"
