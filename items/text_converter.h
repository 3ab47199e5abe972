// The platform's converters between UTF-16 and Windows code pages: ICU on Linux
// (text_converter_posix.cpp), the system's own MultiByteToWideChar/WideCharToMultiByte on Windows
// (text_converter_win32.cpp). A character a code page lacks is written as "?".
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

struct TTextConverter;  // owned by the platform's cache; valid for the calling thread's lifetime

// The converter of a Windows code page number, or null when the platform knows none.
TTextConverter* TextConverterForCodePage(int32_t CodePage);
// The converter of code page 0 (the system's ANSI code page; on Linux the locale's character set), or
// null when that is UTF-8 or plain ASCII (or unknown), which the caller converts as UTF-8.
TTextConverter* SystemTextConverter();
// SystemCodePage() of code_page.h is defined beside these, by the platform's file.

void ConverterEncodeAppend(TTextConverter* Converter, std::u16string_view Text, TMyBytes& Out);
std::u16string ConverterDecode(TTextConverter* Converter, const uint8_t* Data, size_t Len);
// Whether the converter writes each character on its own in one or two bytes, with no state between
// characters, so that encodings may be remembered character by character.
bool ConverterIsCharacterwise(TTextConverter* Converter);

}  // namespace scalink
