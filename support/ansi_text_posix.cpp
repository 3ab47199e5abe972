/*
 * Converts UTF-8 to the locale's codeset with iconv, 256 bytes of output at a time, writing "?"
 * for each sequence iconv rejects. If the codeset is absent, empty, UTF-8 or the C locale's name,
 * or iconv cannot convert to it, the text comes back unchanged.
 */
#include "support/ansi_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <cerrno>
#include <cstring>

namespace scalink {

namespace {

bool KeepsUtf8(const char* codeset)
{
    return codeset == nullptr || *codeset == '\0' || std::strcmp(codeset, "UTF-8") == 0 ||
           std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

size_t Utf8SequenceLength(unsigned char lead)
{
    // Lead byte to sequence length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4, and ASCII or a stray
    // continuation byte gives 1.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

}  // namespace

std::string Utf8ToLocaleText(std::string_view Utf8)
{
    const char* codeset = nl_langinfo(CODESET);
    if (KeepsUtf8(codeset)) return std::string(Utf8);
    iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(Utf8);

    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(Utf8.data());
    size_t inLeft = Utf8.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        // E2BIG only means the buffer filled; its bytes are already appended, so the loop goes on
        // with an empty buffer.
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // An unconvertible or broken sequence: replace it and go on with the next character.
        out.push_back('?');
        // Clamped to the bytes left, so a sequence cut off at the end cannot step past the input.
        const size_t skip = std::min(Utf8SequenceLength(static_cast<unsigned char>(*in)), inLeft);
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace scalink
