// Load and unload hooks of scalink.dll. DllMain runs under the loader lock: nothing here starts,
// waits for or joins a thread (see LibraryAttach and LibraryDetach).
#include "sdk/library_lifecycle.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD Reason, LPVOID Reserved)
{
    try {
        if (Reason == DLL_PROCESS_ATTACH) scalink::LibraryAttach();
        // A non-null Reserved: the process is ending rather than FreeLibrary unloading the DLL.
        if (Reason == DLL_PROCESS_DETACH) scalink::LibraryDetach(Reserved != nullptr);
    } catch (...) {
        // A DLL that cannot log or read its configuration still loads.
    }
    return TRUE;
}
