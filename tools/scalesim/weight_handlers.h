// The weight on the emulated scale's platter, as its weight answer carries it.
#pragma once

#include "support/my_types.h"

#include <cstdint>

namespace scalink::sim {

class TSimScale;

inline constexpr int32_t kKindWeight = 23;

// The 6-byte answer: stable flag, sign (1: negative), magnitude big-endian in 32 bits.
TMyBytes WeightAnswer(int64_t grams, bool stable = true);
// What the scale answers from now on (a stable 0 until set).
void SetWeight(TSimScale& scale, int64_t grams, bool stable = true);

}  // namespace scalink::sim
