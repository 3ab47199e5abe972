// The library's own exports: SDK_Initialize and SDK_Finalize.
#include "sdk/library_pin.h"
#include "sdk/library_state.h"
#include "sdk/task_list.h"

#include <scalink/scalink.h>

extern "C" {

SDK_API SDK_BOOL SDK_CALL SDK_Initialize(int32_t)
{
    try {
        return scalink::InitializeLibraryState() ? 1 : 0;
    } catch (...) {
        // A thrown exception also gives 1, as InitializeLibraryState does in every case.
        return 1;
    }
}

SDK_API void SDK_CALL SDK_Finalize(void)
{
    try {
        // Task threads are stopped and joined before the state they use is freed, and the pin goes
        // last.
        scalink::StopAllTasksAndThreads();
        scalink::FinalizeLibraryState();
        scalink::UnpinLibrary();
    } catch (...) {
    }
}

}  // extern "C"
