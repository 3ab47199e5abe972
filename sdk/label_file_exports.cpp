// The packed label file export.
#include "sdk/exec_special.h"
#include "sdk/export_args.h"

#include <scalink/scalink.h>

using namespace scalink;

extern "C" {

// Initialises the library if needed; a null FileName becomes empty text, and any thrown exception
// gives 0 (false).
SDK_API SDK_BOOL SDK_CALL SDK_ExecExportFileName(const char16_t* FileName)
{
    try {
        SDK_Initialize(0);
        return TExecSpecial::SDK_ExecExportFileName(WideArg(FileName)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
