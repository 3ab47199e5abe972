/* Bad input from the host's side of scalink.dll on Windows, each case with a clear outcome:
 *
 *   bad_input names SAMPLE           non-ASCII file names through the W and the A cache exports
 *   bad_input long-paths SAMPLE      file names longer than MAX_PATH (260 characters)
 *   bad_input held SAMPLE            files another process holds open while the library reads or
 *                                    replaces them
 *   bad_input task-names ADDRESS SAMPLE
 *                                    a push and a pull through SDK_ExecTaskW and SDK_ExecTaskA with
 *                                    non-ASCII names, and pulls into a file another process holds
 *                                    open (needs a scale)
 *   bad_input hold FILE ACCESS SHARE READY RELEASE
 *                                    (the other process) opens FILE, signals the event READY and
 *                                    keeps the file open until the event RELEASE
 *
 * SAMPLE is a PLU import file. Every case works in the current folder. Exit status 0 when every
 * check holds; each failed check prints one line.
 */
#include <scalink/scalink.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define W16(s) ((const char16_t *)(s))

static int g_failures;

static void fail(const char *what, const wchar_t *name)
{
    fprintf(stderr, "FAILED: %s (%ls)\n", what, name ? name : L"");
    ++g_failures;
}

/* The whole file, or NULL when it cannot be read; *size gets its length. */
static char *read_file(const wchar_t *name, long *size)
{
    FILE *f = _wfopen(name, L"rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char *data = malloc((size_t)*size + 1);
    if (fread(data, 1, (size_t)*size, f) != (size_t)*size) {
        free(data);
        data = NULL;
    }
    fclose(f);
    return data;
}

static int write_file(const wchar_t *name, const char *data, long size)
{
    FILE *f = _wfopen(name, L"wb");
    if (!f) return 0;
    const int ok = fwrite(data, 1, (size_t)size, f) == (size_t)size;
    return fclose(f) == 0 && ok;
}

static int copy_file(const wchar_t *from, const wchar_t *to)
{
    long size = 0;
    char *data = read_file(from, &size);
    const int ok = data && write_file(to, data, size);
    free(data);
    return ok;
}

/* 1 when both files hold the same bytes. */
static int same_bytes(const wchar_t *a, const wchar_t *b)
{
    long na = 0, nb = 0;
    char *da = read_file(a, &na), *db = read_file(b, &nb);
    const int same = da && db && na == nb && memcmp(da, db, (size_t)na) == 0;
    free(da);
    free(db);
    return same;
}

/* 1 when the file holds exactly these bytes. */
static int has_bytes(const wchar_t *name, const char *bytes, long size)
{
    long n = 0;
    char *data = read_file(name, &n);
    const int same = data && n == size && memcmp(data, bytes, (size_t)size) == 0;
    free(data);
    return same;
}

static int exists(const wchar_t *name)
{
    return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

/* The name in the ANSI code page, or NULL when the code page lacks one of its characters. */
static char *ansi(const wchar_t *name)
{
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, NULL, 0, NULL, &lossy);
    if (n <= 0 || lossy) return NULL;
    char *text = malloc((size_t)n);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, text, n, NULL, &lossy);
    return text;
}

static int cache_w(const wchar_t *in, const wchar_t *out)
{
    return SDK_GetDataCacheW(W16(in), W16(out), SDK_DT_PLU);
}

/* The reference every case compares with: the data cache of the sample under an ASCII name. */
static int plain_cache(const wchar_t *sample)
{
    if (copy_file(sample, L"plain.txt") && cache_w(L"plain.txt", L"plain.bin") == 1) return 1;
    fail("the data cache of an ASCII-named file", L"plain.txt");
    return 0;
}

/* ---- non-ASCII names ---- */

static int names(const wchar_t *sample)
{
    if (!plain_cache(sample)) return 1;
    /* Chinese, Latin-1, Cyrillic, and a character beyond the BMP (a surrogate pair in UTF-16). */
    static const wchar_t *const inputs[] = {L"\u82f9\u679c.txt", L"caf\u00e9.txt", L"\u0436\u0443\u0440.txt",
                                            L"\U0001F34E emoji.txt"};
    static const wchar_t *const outputs[] = {L"\u7f13\u5b58\\\u82f9\u679c.bin", L"caf\u00e9\\out.bin",
                                             L"\u0436\\\u0436.bin", L"\U0001F34E\\out.bin"};
    const int count = (int)(sizeof inputs / sizeof inputs[0]);
    for (int i = 0; i < count; ++i) {
        if (!copy_file(sample, inputs[i])) return fail("host cannot write", inputs[i]), 1;
        if (cache_w(inputs[i], outputs[i]) != 1) fail("SDK_GetDataCacheW failed", inputs[i]);
        else if (!same_bytes(outputs[i], L"plain.bin")) fail("SDK_GetDataCacheW wrote other bytes", outputs[i]);
    }
    /* The A export reads names in the ANSI code page: every name that code page can spell works. */
    int tried = 0;
    for (int i = 0; i < count; ++i) {
        char *in = ansi(inputs[i]), *out = ansi(L"ansi-out.bin");
        if (in && out) {
            ++tried;
            DeleteFileW(L"ansi-out.bin");
            if (SDK_GetDataCache(in, out, SDK_DT_PLU) != 1) fail("SDK_GetDataCache failed", inputs[i]);
            else if (!same_bytes(L"ansi-out.bin", L"plain.bin")) fail("SDK_GetDataCache wrote other bytes", inputs[i]);
        }
        free(in);
        free(out);
    }
    if (tried == 0) fail("the ANSI code page spells none of the names", NULL);
    /* What a host's own conversion makes of a name its code page cannot spell: no such file, 0. */
    if (SDK_GetDataCache("??.txt", "q.bin", SDK_DT_PLU) != 0 || exists(L"q.bin"))
        fail("a name with question marks gave a data cache", L"q.bin");
    printf("names: ANSI code page %u, %d of %d names through the A export\n", GetACP(), tried, count);
    return g_failures != 0;
}

/* ---- names longer than MAX_PATH ---- */

static int long_paths(const wchar_t *sample)
{
    if (!plain_cache(sample)) return 1;
    /* An absolute folder of 12 levels, over 400 characters, and its \\?\ form for the host's checks. */
    wchar_t dir[2048], ext[2100], out[2100], ext_out[2200], in[2100], ext_in[2200];
    GetCurrentDirectoryW(1024, dir);
    for (int level = 0; level < 12; ++level)
        wcscat(dir, L"\\a-folder-name-of-thirty-characters");
    swprintf(ext, 2100, L"\\\\?\\%ls", dir);
    swprintf(out, 2100, L"%ls\\plu.bin", dir);
    swprintf(ext_out, 2200, L"%ls\\plu.bin", ext);
    swprintf(in, 2100, L"%ls\\plu.txt", dir);
    swprintf(ext_in, 2200, L"%ls\\plu.txt", ext);
    if (wcslen(out) <= MAX_PATH) return fail("the long name is not long", out), 1;

    /* Written: complete and the same bytes, or a clear 0 and no file. */
    const int written = cache_w(L"plain.txt", out);
    if (written == 1 && !same_bytes(ext_out, L"plain.bin")) fail("a long output name got other bytes", out);
    if (written != 1 && exists(ext_out)) fail("a failed data cache left a file", out);
    /* Read: the same bytes as from a short name, or a clear 0. */
    int read = -1;
    if (exists(ext)) {
        if (!copy_file(sample, ext_in)) return fail("host cannot write", ext_in), 1;
        DeleteFileW(L"from-long.bin");
        read = cache_w(in, L"from-long.bin");
        if (read == 1 && !same_bytes(L"from-long.bin", L"plain.bin")) fail("a long input name gave other bytes", in);
        if (read != 1 && exists(L"from-long.bin")) fail("a failed data cache left a file", L"from-long.bin");
    }
    printf("long-paths: %zu characters; writing gave %d, reading gave %d\n", wcslen(out), written, read);
    return g_failures != 0;
}

/* ---- files another process holds open ---- */

struct holder {
    PROCESS_INFORMATION process;
    HANDLE release;
};

/* Starts this program again to hold FILE open; 1 once it holds it. */
static int hold(struct holder *h, const wchar_t *file, DWORD access, DWORD share)
{
    static int serial;
    wchar_t self[MAX_PATH], ready_name[64], release_name[64], command[2048];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    swprintf(ready_name, 64, L"bad-input-ready-%lu-%d", GetCurrentProcessId(), serial);
    swprintf(release_name, 64, L"bad-input-release-%lu-%d", GetCurrentProcessId(), serial++);
    HANDLE ready = CreateEventW(NULL, TRUE, FALSE, ready_name);
    h->release = CreateEventW(NULL, TRUE, FALSE, release_name);
    swprintf(command, 2048, L"\"%ls\" hold \"%ls\" %lu %lu %ls %ls", self, file, access, share, ready_name,
             release_name);
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &h->process)) {
        CloseHandle(ready);
        return 0;
    }
    HANDLE both[2] = {ready, h->process.hProcess};
    const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 20000);
    CloseHandle(ready);
    return woke == WAIT_OBJECT_0;
}

static void let_go(struct holder *h)
{
    SetEvent(h->release);
    if (WaitForSingleObject(h->process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(h->process.hProcess, 1);
    CloseHandle(h->process.hProcess);
    CloseHandle(h->process.hThread);
    CloseHandle(h->release);
}

static int held(const wchar_t *sample)
{
    if (!plain_cache(sample)) return 1;
    /* Replacing a file: the new bytes, or (while another process has it open) a clear 0 with the
     * old file intact. With no other process it must work. */
    static const struct {
        const char *what;
        DWORD access, share;
        int held;
    } readers[] = {
        {"no other process", 0, 0, 0},
        {"a reader that lets others write and delete", GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 1},
        {"a reader that lets others read and write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 1},
        {"a reader that lets others only read", GENERIC_READ, FILE_SHARE_READ, 1},
        {"a reader that shares nothing", GENERIC_READ, 0, 1},
    };
    for (size_t i = 0; i < sizeof readers / sizeof readers[0]; ++i) {
        static const char old[] = "the old cache, still in use";
        if (!write_file(L"in-use.bin", old, sizeof old - 1)) return fail("host cannot write", L"in-use.bin"), 1;
        struct holder h;
        memset(&h, 0, sizeof h);
        if (readers[i].held && !hold(&h, L"in-use.bin", readers[i].access, readers[i].share)) {
            fail("the holding process did not start", L"in-use.bin");
            continue;
        }
        const int result = cache_w(L"plain.txt", L"in-use.bin");
        if (readers[i].held) let_go(&h);
        if (result == 1 && !same_bytes(L"in-use.bin", L"plain.bin")) fail(readers[i].what, L"replaced: other bytes");
        if (result != 1 && !readers[i].held) fail(readers[i].what, L"not replaced");
        if (result != 1 && !has_bytes(L"in-use.bin", old, sizeof old - 1))
            fail(readers[i].what, L"not replaced and the old file lost");
        printf("held: %s: replacing gave %d\n", readers[i].what, result);
    }
    /* Reading a file another process writes: read when its sharing allows, else a clear 0. */
    static const struct {
        const char *what;
        DWORD share;
        int readable;
    } writers[] = {
        {"a writer that lets others read", FILE_SHARE_READ, 1},
        {"a writer that lets others read, write and delete", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 1},
        {"a writer that shares nothing", 0, 0},
    };
    for (size_t i = 0; i < sizeof writers / sizeof writers[0]; ++i) {
        DeleteFileW(L"from-held.bin");
        struct holder h;
        if (!hold(&h, L"plain.txt", GENERIC_READ | GENERIC_WRITE, writers[i].share)) {
            fail("the holding process did not start", L"plain.txt");
            continue;
        }
        const int result = cache_w(L"plain.txt", L"from-held.bin");
        let_go(&h);
        if (result != writers[i].readable) fail(writers[i].what, L"unexpected result");
        if (result == 1 && !same_bytes(L"from-held.bin", L"plain.bin")) fail(writers[i].what, L"other bytes");
        if (result != 1 && exists(L"from-held.bin")) fail(writers[i].what, L"a failed data cache left a file");
        printf("held: %s: reading gave %d\n", writers[i].what, result);
    }
    return g_failures != 0;
}

static int holder_main(const wchar_t *file, DWORD access, DWORD share, const wchar_t *ready, const wchar_t *release)
{
    HANDLE f = CreateFileW(file, access, share, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, release);
    HANDLE up = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
    if (!go || !up) return 1;
    SetEvent(up);
    WaitForSingleObject(go, 30000);
    CloseHandle(f);
    return 0;
}

/* ---- tasks with non-ASCII names ---- */

static volatile LONG g_last;

static void SDK_CALL on_progress(uint32_t code, uint32_t index, uint32_t total, void *user)
{
    (void)index;
    (void)total;
    (void)user;
    InterlockedExchange(&g_last, (LONG)code);
}

static uint32_t parse_address(const wchar_t *text)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    swscanf(text, L"%u.%u.%u.%u", &a, &b, &c, &d);
    return (uint32_t)a << 24 | (uint32_t)b << 16 | (uint32_t)c << 8 | (uint32_t)d;
}

/* Runs one task to its end; its last code, or -1 when none started. */
static LONG run(SDK_TASK task)
{
    if (task == SDK_NO_TASK) return -1;
    SDK_WaitForTask(task);
    return g_last;
}

/* An upload into an export file another process has open: the pulled rows, or a clear error code
 * with the old file intact. */
static void pull_into_held(uint32_t addr, const wchar_t *pushed)
{
    static const struct {
        const char *what;
        DWORD share;
    } readers[] = {
        {"a reader that lets others read and write", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"a reader that lets others only read", FILE_SHARE_READ},
    };
    static const char old[] = "the old export, still in use";
    for (size_t i = 0; i < sizeof readers / sizeof readers[0]; ++i) {
        if (!write_file(L"held-export.txt", old, sizeof old - 1)) {
            fail("host cannot write", L"held-export.txt");
            return;
        }
        struct holder h;
        if (!hold(&h, L"held-export.txt", GENERIC_READ, readers[i].share)) {
            fail("the holding process did not start", L"held-export.txt");
            continue;
        }
        const LONG code = run(SDK_ExecTaskW(addr, ptUp, SDK_DT_PLU, W16(L"held-export.txt"), on_progress, NULL));
        let_go(&h);
        if (code < 0) fail(readers[i].what, L"no task started");
        if (code == 0 && !same_bytes(pushed, L"held-export.txt")) fail(readers[i].what, L"pulled: other bytes");
        if (code > 0 && !has_bytes(L"held-export.txt", old, sizeof old - 1))
            fail(readers[i].what, L"failed and the old file lost");
        printf("task-names: an upload into a file held by %s: code %ld\n", readers[i].what, code);
    }
}

static int task_names(uint32_t addr, const wchar_t *sample)
{
    static const wchar_t pushed[] = L"\u82f9\u679c.txt", pulled[] = L"\u68a8\\\u68a8.txt";
    if (!copy_file(sample, pushed)) return fail("host cannot write", pushed), 1;
    DeleteFileW(pulled);
    LONG code = run(SDK_ExecTaskW(addr, ptDown, SDK_DT_PLU, W16(pushed), on_progress, NULL));
    if (code != 0) fail("SDK_ExecTaskW push failed", pushed);
    code = run(SDK_ExecTaskW(addr, ptUp, SDK_DT_PLU, W16(pulled), on_progress, NULL));
    if (code != 0) fail("SDK_ExecTaskW pull failed", pulled);
    else if (!same_bytes(pushed, pulled)) fail("the pulled file differs from the pushed one", pulled);
    pull_into_held(addr, pushed);

    char *in = ansi(pushed), *out = ansi(L"\u68a8-a.txt");
    if (in && out) {
        DeleteFileW(L"\u68a8-a.txt");
        code = run(SDK_ExecTaskA(addr, ptDown, SDK_DT_PLU, in, on_progress, NULL));
        if (code != 0) fail("SDK_ExecTaskA push failed", pushed);
        code = run(SDK_ExecTaskA(addr, ptUp, SDK_DT_PLU, out, on_progress, NULL));
        if (code != 0) fail("SDK_ExecTaskA pull failed", L"\u68a8-a.txt");
        else if (!same_bytes(pushed, L"\u68a8-a.txt")) fail("the pulled file differs (A)", L"\u68a8-a.txt");
    }
    printf("task-names: W export pushed and pulled; A export %s (ANSI code page %u)\n",
           in && out ? "pushed and pulled" : "not tried: the code page cannot spell the name", GetACP());
    free(in);
    free(out);
    SDK_Finalize();
    return g_failures != 0;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc >= 7 && wcscmp(argv[1], L"hold") == 0)
        return holder_main(argv[2], wcstoul(argv[3], NULL, 10), wcstoul(argv[4], NULL, 10), argv[5], argv[6]);
    if (argc >= 3 && wcscmp(argv[1], L"names") == 0) return names(argv[2]);
    if (argc >= 3 && wcscmp(argv[1], L"long-paths") == 0) return long_paths(argv[2]);
    if (argc >= 3 && wcscmp(argv[1], L"held") == 0) return held(argv[2]);
    if (argc >= 4 && wcscmp(argv[1], L"task-names") == 0) return task_names(parse_address(argv[2]), argv[3]);
    fprintf(stderr, "usage: bad_input names|long-paths|held SAMPLE | task-names ADDRESS SAMPLE\n");
    return 2;
}
