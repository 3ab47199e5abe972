// The shortcuts of the field import codecs for values still in UTF-8 (TSDKImportAsciiFun and
// TSDKImportUtf8Fun). Each file that defines
// a codec registers its shortcut beside it, and SetFieldInfo attaches the shortcut to every field
// that uses the codec.
#pragma once

#include "items/sys_data.h"

namespace scalink {

// The shortcuts registered for Fun, or null.
TSDKImportAsciiFun AsciiImportOf(TSDKImportFun Fun);
TSDKImportUtf8Fun Utf8ImportOf(TSDKImportFun Fun);

struct TSDKAsciiImportRegistrar {
    TSDKAsciiImportRegistrar(TSDKImportFun Fun, TSDKImportAsciiFun AsciiFun, TSDKImportUtf8Fun Utf8Fun = nullptr);
};

}  // namespace scalink
