// Text arguments of the exports: UTF-16 as given, 8-bit in the process locale's character set; a
// null pointer reads as empty text.
#pragma once

#include "items/code_page.h"

#include <cstring>
#include <string>

namespace scalink {

inline std::u16string WideArg(const char16_t* Text) { return Text ? std::u16string(Text) : std::u16string(); }

inline std::u16string AnsiArg(const char* Text)
{
    if (!Text) return {};
    return DecodeText(reinterpret_cast<const uint8_t*>(Text), std::strlen(Text), kCodePageSystem);
}

}  // namespace scalink
