// Unicode normalisation forms C and D: ICU on Linux, the system's NormalizeString on Windows.
#pragma once

#include <string>
#include <string_view>

namespace scalink {

// The text composed (NFC) or decomposed (NFD); the text as it is when the platform cannot do it.
std::u16string NormalizeNfc(std::u16string_view Text);
std::u16string NormalizeNfd(std::u16string_view Text);

}  // namespace scalink
