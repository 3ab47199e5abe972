/* The public header compiles as plain C, its records have their wire sizes, and its one list of
 * result codes gives every code a text of its own. */
#include <scalink/scalink.h>

#include <stdio.h>
#include <string.h>

typedef struct CodeEntry {
    const char *Name;
    uint32_t Number;
    uint32_t Constant; /* the enum constant the list made */
    const char *ListText;
} CodeEntry;

#define CODE_ENTRY(name, number, text) {#name, number, name, text},
static const CodeEntry Codes[] = {SDK_CODE_LIST(CODE_ENTRY)};
#undef CODE_ENTRY

#define ALIAS_ENTRY(name, number) {#name, number, name, NULL},
static const CodeEntry Aliases[] = {SDK_CODE_ALIASES(ALIAS_ENTRY)};
#undef ALIAS_ENTRY

#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

static int Fail(const char *what, const char *name)
{
    fprintf(stderr, "%s: %s\n", name, what);
    return 1;
}

static int CheckCodes(void)
{
    for (size_t i = 0; i < COUNT(Codes); ++i) {
        const CodeEntry *code = &Codes[i];
        const char *text = SDK_CodeText(code->Number);
        if (code->Constant != code->Number) return Fail("constant differs from its number", code->Name);
        if (text[0] == '\0') return Fail("empty text", code->Name);
        if (strcmp(text, code->ListText) != 0) return Fail("SDK_CodeText differs from the list", code->Name);
        if (strcmp(text, "unknown code") == 0) return Fail("text says unknown", code->Name);
        /* Rising numbers: one entry per number, and a reader finds a code where it belongs. */
        if (i > 0 && Codes[i - 1].Number >= code->Number) return Fail("number out of order or repeated", code->Name);
        for (size_t j = 0; j < i; ++j)
            if (strcmp(Codes[j].ListText, text) == 0) return Fail("text shared with another code", code->Name);
    }
    return 0;
}

static int CheckAliases(void)
{
    for (size_t i = 0; i < COUNT(Aliases); ++i) {
        int listed = 0;
        for (size_t j = 0; j < COUNT(Codes); ++j) listed |= Codes[j].Number == Aliases[i].Number;
        if (!listed) return Fail("alias of a number the list does not hold", Aliases[i].Name);
        if (Aliases[i].Constant != Aliases[i].Number) return Fail("constant differs from its number", Aliases[i].Name);
    }
    return 0;
}

static int CheckUnknown(void)
{
    /* Numbers next to listed ones, and the extremes. */
    static const uint32_t unknown[] = {3, 256, 261, 281, 288, 294, 342, 510, 512, 12345, 0xFFFFFFFFu};
    for (size_t i = 0; i < COUNT(unknown); ++i)
        if (strcmp(SDK_CodeText(unknown[i]), "unknown code") != 0) return Fail("not called unknown", "unlisted code");
    return 0;
}

int main(void)
{
    if (sizeof(TSDKDeviceInfo) != 257 || sizeof(TSDKDeviceRawData) != 268) return 1;
    if (strcmp(SDK_CodeText(SDK_ERR_NO_DEVICE), "no scale answered the identity request") != 0) return 1;
    if (SDK_ERR_DEVICE_REASON_BASE + 7 != SDK_ERR_TRAY_FORM || SDK_ERR_FILE_CHECK != SDK_ERR_DEVICE_REASON_10) return 1;
    if (CheckCodes() || CheckAliases() || CheckUnknown()) return 1;
    printf("public header ok: %zu codes, %zu aliases\n", COUNT(Codes), COUNT(Aliases));
    return 0;
}
