// Per-thread cache of ICU converters, so that a converter is opened once per thread and code page
// rather than once per field. ICU converters are not thread-safe; each thread keeps its own.
#pragma once

#include <cstdint>

struct UConverter;

namespace scalink {

// The converter for a Windows code page number (windows-N, then cpN, then ibm-N and a few other names
// of Windows numbers), or null when ICU knows none. The converter is reset by every whole-buffer call.
UConverter* IcuConverterForCodePage(int32_t CodePage);
// The converter for a charset name such as the locale's CODESET, or null.
UConverter* IcuConverterForName(const char* Name);

}  // namespace scalink
