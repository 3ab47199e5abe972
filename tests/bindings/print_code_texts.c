/* Prints "code<TAB>text" for every code from 0 to 1023 and a few beyond, as the header's
 * SDK_CodeText gives them: the reference the bindings' generated tables are compared with. */
#include <scalink/scalink.h>

#include <stdio.h>

int main(void)
{
    static const uint32_t beyond[] = {4096, 65535, 0x7FFFFFFFu, 0xFFFFFFFFu};
    for (uint32_t code = 0; code < 1024; ++code) printf("%u\t%s\n", code, SDK_CodeText(code));
    for (size_t i = 0; i < sizeof beyond / sizeof beyond[0]; ++i)
        printf("%u\t%s\n", beyond[i], SDK_CodeText(beyond[i]));
    return 0;
}
