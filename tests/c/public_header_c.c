/* The public header compiles as plain C and its records have their wire sizes. */
#include <scalink/scalink.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    if (sizeof(TSDKDeviceInfo) != 257 || sizeof(TSDKDeviceRawData) != 268) return 1;
    if (strcmp(SDK_CodeText(SDK_ERR_NO_DEVICE), "no scale answered the identity request") != 0) return 1;
    if (strcmp(SDK_CodeText(12345), "unknown code") != 0) return 1;
    puts("public header ok");
    return 0;
}
