// Text <-> bytes by code page. Windows code page numbers are mapped onto the platform's converters
// (text_converter.h: ICU on Linux, the system's on Windows); UTF-8, UTF-16 and two code pages of the
// library's own (kCodePageVISCII, kCodePageLowByte) are implemented here by hand.
//
// Code page 0 is the process locale's character set (nl_langinfo(CODESET)) on Linux, where a UTF-8, C
// or POSIX locale means UTF-8, and the ANSI code page (GetACP) on Windows. A code page that the
// platform does not know (and any negative number) is treated as UTF-8: it keeps every character, and
// its ASCII part matches every code page a scale uses.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

inline constexpr int32_t kCodePageSystem = 0;
inline constexpr int32_t kCodePageUTF16LE = 1200;
inline constexpr int32_t kCodePageUTF16BE = 1201;
inline constexpr int32_t kCodePageTurkish = 1254;
inline constexpr int32_t kCodePageUTF8 = 65001;
inline constexpr int32_t kCodePageGBK = 936;
// Vietnamese VISCII (RFC 1456) plus the degree and Celsius signs, one byte per character.
inline constexpr int32_t kCodePageVISCII = 12581258;
// The low byte of each UTF-16 code unit; bytes 128..255 read back as U+1080..U+10FF.
inline constexpr int32_t kCodePageLowByte = 64386438;

TMyBytes EncodeText(const std::u16string& Text, int32_t CodePage);
std::u16string DecodeText(const uint8_t* Data, size_t Len, int32_t CodePage);
inline std::u16string DecodeText(const TMyBytes& Data, int32_t CodePage)
{
    return DecodeText(Data.data(), Data.size(), CodePage);
}

// DecodeText for UTF-8 into Out, reusing its buffer (no allocation once Out has grown to its working
// size): for splitting rows into many values.
void DecodeUtf8Into(const uint8_t* Data, size_t Len, std::u16string& Out);

// Appends the encoding of Text to Out (no allocation once Out has grown to its working size).
void EncodeTextAppend(std::u16string_view Text, int32_t CodePage, TMyBytes& Out);

// EncodeTextAppend of the text that Utf8 decodes to, straight from the UTF-8 bytes, for UTF-8 and
// the one- and two-byte code pages of scales (874, 936, 949, 950, 1250..1257 but 1254) whose
// characters are each written on their own. False, with nothing appended, for any other code page
// and for bytes that are not valid UTF-8 of U+0000..U+FFFF: then decode and use EncodeTextAppend.
bool EncodeUtf8Append(std::string_view Utf8, int32_t CodePage, TMyBytes& Out);
// The same into Out (room for 2 * Utf8.size() bytes), Size bytes written; false as above, with Out
// holding nothing of use.
bool EncodeUtf8Into(std::string_view Utf8, int32_t CodePage, uint8_t* Out, size_t& Size);

// Whether EncodeTextAppend writes every text of U+0001..U+007F in CodePage as those very bytes.
bool CodePageKeepsAscii(int32_t CodePage);

// The code page number that 0 stands for right now (65001 for a UTF-8, C or POSIX locale; 0 when the
// locale's charset has no Windows number, in which case it is converted by its own name).
int32_t SystemCodePage();

// True when EncodeText/DecodeText convert CodePage by its own rules (false: the UTF-8 fallback).
bool IsCodePageSupported(int32_t CodePage);

}  // namespace scalink
