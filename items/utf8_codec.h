// UTF-8 <-> UTF-16 in our own code, the same on every platform. Ill-formed input never fails: each
// maximal ill-formed part of UTF-8 and each unpaired surrogate becomes U+FFFD.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

void Utf8EncodeAppend(std::u16string_view Text, TMyBytes& Out);
// Out is overwritten; its memory is reused.
void Utf8DecodeInto(const uint8_t* Data, size_t Len, std::u16string& Out);

}  // namespace scalink
