// TUint128 stands in for __int128 where a target has none: products, carries and long division at
// the edges of the halves.
#include "support/uint128.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// All 64 bits set: the largest value one half can hold.
constexpr uint64_t kMax = ~uint64_t{0};

// Each case gives two 64-bit factors and the high and low halves of their full product.
TEST(Uint128Test, ProductsCarryAcrossTheHalves)
{
    struct TCase {
        uint64_t A, B, High, Low;
    } cases[] = {
        {0, kMax, 0, 0},
        {kMax, 1, 0, kMax},
        {kMax, kMax, kMax - 1, 1},  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
        {uint64_t{1} << 32, uint64_t{1} << 32, 1, 0},
        {10'000'000'000'000'000'000u, 10'000'000'000'000'000'000u, 0x4B3B4CA85A86C47A, 0x098A224000000000},
    };
    for (const TCase& c : cases) {
        const TUint128 product = TUint128(c.A) * c.B;
        EXPECT_EQ(product.High(), c.High) << c.A << " * " << c.B;
        EXPECT_EQ(product.Low(), c.Low) << c.A << " * " << c.B;
    }
    // Adding one to a full low half carries into the high half, and subtracting one borrows back.
    EXPECT_EQ(TUint128(kMax) + 1, TUint128(1, 0));
    EXPECT_EQ(TUint128(1, 0) - 1, TUint128(kMax));
}

TEST(Uint128Test, DivisionGivesQuotientAndRemainder)
{
    // 10^19 squared is 10^38, which needs both halves.
    const TUint128 e38 = TUint128(10'000'000'000'000'000'000u) * 10'000'000'000'000'000'000u;
    EXPECT_EQ(e38 / 10'000'000'000'000'000'000u, TUint128(10'000'000'000'000'000'000u));
    EXPECT_EQ((e38 + 7) % 10, TUint128(7));
    // TUint128(1, 0) takes the high half first, so it is 2^64. Dividing by it splits a value into
    // its halves: the high half becomes the quotient and the low half the remainder.
    const TUint128::TDivMod split = TUint128::DivMod(TUint128(kMax, kMax), TUint128(1, 0));
    EXPECT_EQ(split.Quotient, TUint128(kMax));
    EXPECT_EQ(split.Remainder, TUint128(kMax));
    // A divisor larger than the dividend gives quotient 0. Any value with a nonzero high half
    // orders above every one-half value.
    EXPECT_EQ(TUint128(5) / TUint128(1, 0), TUint128(0));
    EXPECT_LT(TUint128(kMax), TUint128(1, 0));
}

}  // namespace
}  // namespace scalink
