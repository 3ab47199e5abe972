#include "sdk/library_pin.h"

#include "support/library_logging.h"

#include <windows.h>

#include <mutex>

namespace scalink {

namespace {

std::mutex pinLock;
HMODULE pinned = nullptr;

}  // namespace

void PinLibraryForTasks()
{
    {
        std::lock_guard guard(pinLock);
        if (pinned) return;
        // A second reference to the module that holds this function; FreeLibrary by the host then leaves
        // it mapped.
        HMODULE module = nullptr;
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                reinterpret_cast<LPCWSTR>(&PinLibraryForTasks), &module))
            return;
        pinned = module;
    }
    // DllMain may start no thread, so the log housekeeping starts here, under the same pin.
    StartLibraryHousekeeping();
}

void UnpinLibrary()
{
    HMODULE module = nullptr;
    {
        std::lock_guard guard(pinLock);
        std::swap(module, pinned);
    }
    // Its thread runs the DLL's code: joined before the pin goes.
    if (module) StopLibraryHousekeeping();
    // The host still holds its own reference while it calls SDK_Finalize, so this never unmaps the
    // code that runs it.
    if (module) FreeLibrary(module);
}

}  // namespace scalink
