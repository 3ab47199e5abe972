/*
 * A host program in C: starts one task on a scale, prints every code the task reports, and waits
 * for it (or stops it after a while).
 *
 *   host_example ADDRESS PROCTYPE DATATYPE FILE [STOP_AFTER_MS]
 *
 * ADDRESS is dotted IPv4 text, PROCTYPE 0 (download), 1 (upload) or 2 (delete), DATATYPE a data-type
 * code (0 = PLU), FILE the import or export file (may end in "?<code page>"). With STOP_AFTER_MS the
 * task is stopped after that many milliseconds if it is still running.
 *
 * Exit status: 0 when the task ended with code 0, 2 when no scale answered, 3 when it was stopped,
 * 1 otherwise.
 */
#define _POSIX_C_SOURCE 200809L

#include <scalink/scalink.h>

#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct progress {
    atomic_uint last_code;
    atomic_uint reports;
};

static void SDK_CALL on_progress(uint32_t code, uint32_t index, uint32_t total, void *user)
{
    struct progress *p = (struct progress *)user;
    /* Called on the task's thread: keep it short. */
    printf("code %u (%s) %u/%u\n", code, SDK_CodeText(code), index, total);
    fflush(stdout);
    atomic_store(&p->last_code, code);
    atomic_fetch_add(&p->reports, 1);
}

static int parse_address(const char *text, uint32_t *addr)
{
    unsigned a, b, c, d;
    char extra;
    if (sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4) return 0;
    if (a > 255 || b > 255 || c > 255 || d > 255) return 0;
    *addr = (uint32_t)a << 24 | (uint32_t)b << 16 | (uint32_t)c << 8 | (uint32_t)d;
    return 1;
}

static void sleep_ms(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}

int main(int argc, char **argv)
{
    uint32_t addr;
    if (argc < 5 || !parse_address(argv[1], &addr)) {
        fprintf(stderr, "usage: %s ADDRESS PROCTYPE DATATYPE FILE [STOP_AFTER_MS]\n", argv[0]);
        return 1;
    }
    const int32_t proc_type = atoi(argv[2]);
    const int32_t data_type = atoi(argv[3]);
    const long stop_after_ms = argc > 5 ? atol(argv[5]) : -1;

    struct progress progress;
    atomic_init(&progress.last_code, SDK_PROGRESS);
    atomic_init(&progress.reports, 0);

    /* The 8-bit form takes the file name in the locale's character set. Blocks while the scale is
     * identified. */
    const SDK_TASK task = SDK_ExecTaskA(addr, proc_type, data_type, argv[4], on_progress, &progress);
    if (task == SDK_NO_TASK) {
        printf("no scale answered at %s\n", argv[1]);
        return 2;
    }

    int stopped = 0;
    if (stop_after_ms >= 0) {
        sleep_ms(stop_after_ms);
        SDK_StopTask(task); /* returns once the task has ended; a no-op if it already had */
        stopped = 1;
    }
    SDK_WaitForTask(task); /* returns at once for a task that has ended */

    const unsigned last = atomic_load(&progress.last_code);
    printf("task ended, last code %u after %u reports\n", last, atomic_load(&progress.reports));
    if (last == SDK_OK) return 0;
    return stopped ? 3 : 1;
}
