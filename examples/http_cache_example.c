/*
 * A host program in C that builds an HTTP cache (by default the PLU cache: one 512-byte record per
 * row of a PLU file) into a stream of its own, a buffer that grows with each Write, and then saves
 * the bytes, as a web server's back end might before handing them to the scales that poll it.
 *
 *   http_cache_example IN OUT [DATATYPE]
 *
 * IN is a tab-separated import file (UTF-8 or UTF-16 with a byte-order mark, else the locale's
 * character set), DATATYPE 0 (PLU, the default), 3 (hotkeys), 5 to 8 (notes) or 8195 (labels).
 *
 * Exit status: 0 when OUT holds the cache, 1 for a usage error, 2 when the library made no cache,
 * 3 when OUT could not be written.
 */
#include <scalink/scalink.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct buffer {
    unsigned char *data;
    size_t size;
    size_t capacity;
    int failed;
};

static void SDK_CALL buffer_clear(void *context)
{
    struct buffer *b = (struct buffer *)context;
    b->size = 0;
}

/* Appends; a buffer that cannot grow takes nothing, which makes the library's call fail. */
static int32_t SDK_CALL buffer_write(void *context, const void *data, int32_t count)
{
    struct buffer *b = (struct buffer *)context;
    if (count <= 0) return 0;
    if (b->size + (size_t)count > b->capacity) {
        size_t capacity = b->capacity ? b->capacity : 4096;
        while (capacity < b->size + (size_t)count) capacity *= 2;
        unsigned char *grown = (unsigned char *)realloc(b->data, capacity);
        if (!grown) {
            b->failed = 1;
            return 0;
        }
        b->data = grown;
        b->capacity = capacity;
    }
    memcpy(b->data + b->size, data, (size_t)count);
    b->size += (size_t)count;
    return count;
}

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: %s IN OUT [DATATYPE]\n", argv[0]);
        return 1;
    }
    const int32_t data_type = argc == 4 ? (int32_t)strtol(argv[3], NULL, 0) : SDK_DT_PLU;

    struct buffer cache = {NULL, 0, 0, 0};
    TSDKHostStream stream = {&cache, buffer_clear, buffer_write};
    TSDKHostStream *stream_pointer = &stream;
    /* Blocks while the cache is built; the stream is called only once the cache is complete. */
    if (SDK_GetHttpStream(argv[1], &stream_pointer, data_type) != 1) {
        fprintf(stderr, "no cache made from %s%s\n", argv[1], cache.failed ? " (out of memory)" : "");
        free(cache.data);
        return 2;
    }

    FILE *out = fopen(argv[2], "wb");
    int written = out && fwrite(cache.data, 1, cache.size, out) == cache.size;
    if (out && fclose(out) != 0) written = 0;
    free(cache.data);
    if (!written) {
        fprintf(stderr, "cannot write %s\n", argv[2]);
        return 3;
    }
    printf("%zu bytes of cache written to %s\n", cache.size, argv[2]);
    return 0;
}
