// The tool reads scale addresses itself (the same rules on every system): dotted decimal only.
#include "tools/cli/device_output.h"

#include <gtest/gtest.h>

namespace scalink::cli {
namespace {

TEST(AddressText, DottedDecimalOnly)
{
    const struct {
        const char* Text;
        std::optional<uint32_t> Addr;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},     {"0.0.0.0", 0u},           {"255.255.255.255", 0xFFFFFFFFu},
        {"192.168.1.255", 0xC0A801FFu}, {"10.0.0.10", 0x0A00000Au},
        {"256.1.1.1", std::nullopt},    {"1.2.3", std::nullopt},   {"1.2.3.4.5", std::nullopt},
        {"01.2.3.4", std::nullopt},     {"1.2.3.04", std::nullopt}, {"1..3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},     {" 1.2.3.4", std::nullopt}, {"1.2.3.-4", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},   {"1.2.3.1000", std::nullopt}, {"", std::nullopt},
        {"1.2.3.4.", std::nullopt},
    };
    // nullopt means the text must be rejected. Leading zeros, numbers above 255, too few or too
    // many parts, stray spaces or dots, signs, hex and empty text must all fail.
    for (const auto& c : cases) EXPECT_EQ(ParseAddress(c.Text), c.Addr) << c.Text;
}

}  // namespace
}  // namespace scalink::cli
