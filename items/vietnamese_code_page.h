// Code page 1258 (Vietnamese). Its table holds the base letters (with circumflex, breve or horn where
// the table has that letter composed) and the five tone marks as combining characters (grave, acute,
// tilde, hook above, dot below), but most toned letters not as one byte: "ủ" is "u" followed by the
// hook above. Precomposed text, as keyboards and databases give it, is split that way before it is
// converted, and text read back is composed again (NFC), so a name comes back as it was sent.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>


namespace scalink {

struct TTextConverter;

inline constexpr int32_t kCodePageVietnamese = 1258;

// Appends Text in code page 1258: every character the table holds as it is; a toned letter it does
// not hold as its base letter and tone mark; anything else as "?". Conv is the code page's converter.
void VietnameseEncodeAppend(TTextConverter* Conv, std::u16string_view Text, TMyBytes& Out);
// Bytes of code page 1258 as text, toned letters composed (NFC).
std::u16string VietnameseDecode(TTextConverter* Conv, const uint8_t* Data, size_t Len);

}  // namespace scalink
