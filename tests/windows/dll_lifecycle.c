/* The DLL's lifecycle as a Windows host lives it, run under Wine against a scale emulator:
 *
 *   dll_lifecycle idle ADDRESS          load and unload three times, no task
 *   dll_lifecycle unload-running ADDRESS FILE
 *                                       FreeLibrary while a task runs: the library must stay mapped
 *                                       (pinned) until the task ends, and the task must end
 *   dll_lifecycle exit-running ADDRESS FILE
 *                                       return from main while a task runs: no hang, no crash
 *   dll_lifecycle housekeeping ADDRESS FILE OLD_LOG
 *                                       run a task, then SDK_Finalize: the log housekeeping the task
 *                                       started has removed OLD_LOG (in SDK_Finalize, not before)
 *                                       and is stopped, so FreeLibrary unmaps the library
 *
 * The library is loaded with LoadLibraryW and its functions found by their undecorated names, as a
 * C#, Delphi or VB host finds them; on 32-bit Windows the progress callback is __stdcall. Exit
 * status 0 when all is as it should be.
 */
#include <scalink/scalink.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef SDK_TASK(SDK_CALL *TExecTaskA)(uint32_t, int32_t, int32_t, const char *, TSDKOnProgressEvent, void *);
typedef void(SDK_CALL *TFinalize)(void);

static volatile LONG g_reports, g_last = -1;

static void SDK_CALL on_progress(uint32_t code, uint32_t index, uint32_t total, void *user)
{
    (void)index;
    (void)total;
    (void)user;
    InterlockedIncrement(&g_reports);
    InterlockedExchange(&g_last, (LONG)code);
}

static uint32_t parse_address(const char *text)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d);
    return (uint32_t)a << 24 | (uint32_t)b << 16 | (uint32_t)c << 8 | (uint32_t)d;
}

static HMODULE load(void)
{
    HMODULE dll = LoadLibraryW(L"scalink.dll");
    if (!dll) fprintf(stderr, "LoadLibrary failed: %lu\n", GetLastError());
    return dll;
}

static SDK_TASK start_task(HMODULE dll, const char *address, const char *file)
{
    TExecTaskA exec = (TExecTaskA)(void (*)(void))GetProcAddress(dll, "SDK_ExecTaskA");
    if (!exec) {
        fprintf(stderr, "SDK_ExecTaskA is not exported under its plain name\n");
        return SDK_NO_TASK;
    }
    return exec(parse_address(address), ptUp, SDK_DT_PLU, file, on_progress, NULL);
}

static int housekeeping(HMODULE dll, const char *old_log)
{
    TFinalize finalize = (TFinalize)(void (*)(void))GetProcAddress(dll, "SDK_Finalize");
    if (!finalize) return 1;
    /* Its first run falls due a minute after the first task (or at SDK_Finalize), not at once. */
    if (GetFileAttributesA(old_log) == INVALID_FILE_ATTRIBUTES) {
        fprintf(stderr, "the old log went as the first task started\n");
        return 1;
    }
    for (int waited = 0; waited < 20000 && (g_last < 0 || g_last == (LONG)SDK_PROGRESS); waited += 50) Sleep(50);
    finalize();
    if (GetFileAttributesA(old_log) != INVALID_FILE_ATTRIBUTES) {
        fprintf(stderr, "the old log %s is still there after SDK_Finalize\n", old_log);
        return 1;
    }
    FreeLibrary(dll);
    if (GetModuleHandleW(L"scalink.dll")) {
        fprintf(stderr, "SDK_Finalize left the library pinned\n");
        return 1;
    }
    printf("task ended with code %ld; the old log is gone; the library unloaded\n", g_last);
    return g_last == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    const char *mode = argv[1];
    if (strcmp(mode, "idle") == 0) {
        for (int round = 0; round < 3; ++round) {
            HMODULE dll = load();
            if (!dll || !GetProcAddress(dll, "SDK_Initialize") || !FreeLibrary(dll)) return 1;
        }
        if (GetModuleHandleW(L"scalink.dll")) {
            fprintf(stderr, "an idle library stayed loaded after FreeLibrary\n");
            return 1;
        }
        return 0;
    }
    if (argc < 4) return 2;
    HMODULE dll = load();
    if (!dll) return 1;
    if (start_task(dll, argv[2], argv[3]) == SDK_NO_TASK) {
        fprintf(stderr, "no task started (last code %ld)\n", g_last);
        return 1;
    }
    if (strcmp(mode, "exit-running") == 0) return 0; /* the process ends with the task running */
    if (strcmp(mode, "housekeeping") == 0) return housekeeping(dll, argc > 4 ? argv[4] : "");

    FreeLibrary(dll);
    if (!GetModuleHandleW(L"scalink.dll")) {
        fprintf(stderr, "FreeLibrary unmapped the library under a running task\n");
        return 1;
    }
    for (int waited = 0; waited < 20000 && (g_last < 0 || g_last == (LONG)SDK_PROGRESS); waited += 50) Sleep(50);
    if (g_last != 0) {
        fprintf(stderr, "the task ended with code %ld after %ld reports\n", g_last, g_reports);
        return 1;
    }
    printf("task ended with code 0 after %ld reports; the library stayed loaded\n", g_reports);
    return 0;
}
