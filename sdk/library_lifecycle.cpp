/*
 * Brings the library's process-wide state up and down: the load pair starts full logging and goes
 * through the exports, so unloading stops and joins tasks, while the attach pair calls the state
 * functions directly, starts only the logger and never stops tasks.
 */
#include "sdk/library_lifecycle.h"

#include "items/shared_records.h"
#include "protocol/timeout_params.h"
#include "sdk/library_state.h"
#include "support/library_logging.h"

#include <scalink/scalink.h>

namespace scalink {

void LibraryLoad()
{
    LoadTimeOutParamsOnFirstUse();
    StartLibraryLogging();
    SetLastTaskError(0);
    SDK_Initialize(0);
}

void LibraryUnload()
{
    SDK_Finalize();
    TSharedRecords::FreeRegistry();
    StopLibraryLogging();
}

void LibraryAttach()
{
    LoadTimeOutParamsOnFirstUse();
    StartLibraryLoggerOnly();
    SetLastTaskError(0);
    InitializeLibraryState();
}

void LibraryDetach(bool ProcessExit)
{
    if (ProcessExit) return;
    FinalizeLibraryState();
    TSharedRecords::FreeRegistry();
    StopLibraryLogging();
}

}  // namespace scalink
