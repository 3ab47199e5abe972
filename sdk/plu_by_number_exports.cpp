// The exports that read or delete PLUs by number in one blocking call. Nothing is thrown across the
// C boundary; a failure inside the library before a task exists gives 257.
#include "sdk/exec_special.h"
#include "sdk/export_args.h"

#include <scalink/scalink.h>

using namespace scalink;

extern "C" {

SDK_API int32_t SDK_CALL SDK_GetOnePLU(uint32_t Addr, int32_t ALFCode, const char16_t* FileName)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::SDK_GetOnePLU(Addr, ALFCode, WideArg(FileName));
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

SDK_API int32_t SDK_CALL SDK_GetOnePLUA(uint32_t Addr, int32_t ALFCode, const char* FileName)
{
    try {
        return SDK_GetOnePLU(Addr, ALFCode, AnsiArg(FileName).c_str());
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

SDK_API int32_t SDK_CALL SDK_GetGroupPLU(uint32_t Addr, const char16_t* InFileName,
                                         const char16_t* OutFileName)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::SDK_GetGroupPLU(Addr, WideArg(InFileName), WideArg(OutFileName));
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

SDK_API int32_t SDK_CALL SDK_GetGroupPLUA(uint32_t Addr, const char* InFileName, const char* OutFileName)
{
    try {
        return SDK_GetGroupPLU(Addr, AnsiArg(InFileName).c_str(), AnsiArg(OutFileName).c_str());
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

SDK_API int32_t SDK_CALL SDK_DeleteOnePLU(uint32_t Addr, int32_t ALFCode)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::SDK_DeleteOnePLU(Addr, ALFCode);
    } catch (...) {
        return SDK_ERR_EXCEPTION;
    }
}

}  // extern "C"
