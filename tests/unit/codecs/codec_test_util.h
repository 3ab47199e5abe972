// Small helpers shared by the codec tests.
#pragma once

#include "support/my_types.h"

#include <string>

namespace scalink::test {

// "41 42 c6" -> bytes.
inline TMyBytes Hex(const std::string& hex)
{
    TMyBytes out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

inline TMyBytes Bytes(const std::string& raw)
{
    return TMyBytes(raw.begin(), raw.end());
}

}  // namespace scalink::test
