// Unsigned 128-bit arithmetic in two 64-bit halves, for the few steps whose products overflow 64 bits.
// Our own type rather than __int128, which 32-bit targets (x86 Windows) do not have. Arithmetic wraps
// modulo 2^128; division by zero is the caller's to avoid.
#pragma once

#include <compare>
#include <cstdint>

namespace scalink {

class TUint128 {
public:
    constexpr TUint128(uint64_t Value = 0) : FHigh(0), FLow(Value) {}
    constexpr TUint128(uint64_t High, uint64_t Low) : FHigh(High), FLow(Low) {}

    constexpr uint64_t High() const { return FHigh; }
    constexpr uint64_t Low() const { return FLow; }

    friend constexpr TUint128 operator+(TUint128 A, TUint128 B)
    {
        const uint64_t low = A.FLow + B.FLow;
        return {A.FHigh + B.FHigh + (low < A.FLow ? 1 : 0), low};
    }
    friend constexpr TUint128 operator-(TUint128 A, TUint128 B)
    {
        return {A.FHigh - B.FHigh - (A.FLow < B.FLow ? 1 : 0), A.FLow - B.FLow};
    }
    friend constexpr TUint128 operator*(TUint128 A, TUint128 B)
    {
        TUint128 product = Wide(A.FLow, B.FLow);
        product.FHigh += A.FHigh * B.FLow + A.FLow * B.FHigh;
        return product;
    }
    friend constexpr TUint128 operator/(TUint128 A, TUint128 B);
    friend constexpr TUint128 operator%(TUint128 A, TUint128 B);
    TUint128& operator*=(TUint128 B) { return *this = *this * B; }

    friend constexpr bool operator==(TUint128 A, TUint128 B) = default;
    friend constexpr std::strong_ordering operator<=>(TUint128 A, TUint128 B)
    {
        return A.FHigh != B.FHigh ? A.FHigh <=> B.FHigh : A.FLow <=> B.FLow;
    }

    struct TDivMod;
    // Long division, one bit at a time: slow, and only used off the everyday paths.
    static constexpr TDivMod DivMod(TUint128 A, TUint128 B);

private:
    // The full product of two 64-bit numbers, from 32-bit halves.
    static constexpr TUint128 Wide(uint64_t A, uint64_t B)
    {
        const uint64_t aLow = A & 0xFFFFFFFF, aHigh = A >> 32, bLow = B & 0xFFFFFFFF, bHigh = B >> 32;
        const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
        const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
        return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xFFFFFFFF)};
    }

    uint64_t FHigh, FLow;
};

struct TUint128::TDivMod {
    TUint128 Quotient, Remainder;
};

constexpr TUint128::TDivMod TUint128::DivMod(TUint128 A, TUint128 B)
{
    TUint128 quotient, remainder;
    for (int bit = 127; bit >= 0; --bit) {
        const uint64_t next = bit >= 64 ? A.FHigh >> (bit - 64) & 1 : A.FLow >> bit & 1;
        remainder = {remainder.FHigh << 1 | remainder.FLow >> 63, remainder.FLow << 1 | next};
        if (remainder >= B) {
            remainder = remainder - B;
            if (bit >= 64) quotient.FHigh |= uint64_t{1} << (bit - 64);
            else quotient.FLow |= uint64_t{1} << bit;
        }
    }
    return {quotient, remainder};
}

constexpr TUint128 operator/(TUint128 A, TUint128 B) { return TUint128::DivMod(A, B).Quotient; }
constexpr TUint128 operator%(TUint128 A, TUint128 B) { return TUint128::DivMod(A, B).Remainder; }

}  // namespace scalink
