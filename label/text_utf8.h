// UTF-16 to UTF-8 for the text and file names handed to Pango, fontconfig and cairo.
#pragma once

#include <string>

namespace scalink {

// Unpaired surrogates become U+FFFD.
std::string LabelTextToUtf8(const std::u16string& Text);

}  // namespace scalink
