// JSON string literals for the --json outputs.
#pragma once

#include <cstdio>
#include <string>

namespace scalink::cli {

// s as a JSON string: quotes, backslashes and control characters escaped. Bytes above 0x7E are
// written as \u00XX escapes, or kept as they are when s is UTF-8 text (keepUtf8).
inline std::string JsonString(const std::string& s, bool keepUtf8 = false)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || (c > 0x7F && !keepUtf8)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace scalink::cli
