/*
 * Checks conversion between a 32-bit address and dotted-quad text in both directions, in 8-bit and
 * UTF-16 forms. The first octet is the most significant byte, so 0xC0A80164 reads 192.168.1.100.
 * Parsing gives 0 for any malformed text, while leading zeros in an octet are accepted.
 */
#include "support/ip_address.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

TEST(IpAddress, IntegerToDottedText)
{
    EXPECT_EQ(AddrToText8(2130706433u), "127.0.0.1");
    EXPECT_EQ(AddrToText(0xC0A80164u), u"192.168.1.100");
    EXPECT_EQ(AddrToText8(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(AddrToText8(0), "0.0.0.0");
}

TEST(IpAddress, DottedTextToInteger)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"127.0.0.1", 0x7F000001u}, {"192.168.1.100", 0xC0A80164u}, {"255.255.255.255", 0xFFFFFFFFu},
        {"1.2.3", 0},               {"1.2.3.4.5", 0},               {"1.2.3.256", 0},
        {"1..3.4", 0},              {"a.b.c.d", 0},                 {"", 0},
        {"1.2.3.4.", 0},            {"-1.2.3.4", 0},                {"1.2.3.0004", 0x01020304u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToAddr(std::string(c.text)), c.expected) << c.text;
    }
    // A non-ASCII character inside an octet makes the UTF-16 overload fail rather than skip it.
    EXPECT_EQ(TextToAddr(std::u16string(u"10.0.0.\u00e91")), 0u);
}

}  // namespace
}  // namespace scalink
