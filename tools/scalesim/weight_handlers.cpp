/*
 * Encodes a weight as the 6-byte weight answer, keeps it per scale under kKindWeight, and answers
 * command 0x6561 with it.
 */
#include "tools/scalesim/weight_handlers.h"

#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {

TMyBytes WeightAnswer(int64_t grams, bool stable)
{
    // Negates in unsigned arithmetic, so the most negative int64 does not overflow. Only the low
    // 32 bits are sent.
    const uint64_t magnitude = grams < 0 ? 0 - static_cast<uint64_t>(grams) : static_cast<uint64_t>(grams);
    const auto value = static_cast<uint32_t>(magnitude);
    return {static_cast<uint8_t>(stable ? 1 : 0), static_cast<uint8_t>(grams < 0 ? 1 : 0),
            static_cast<uint8_t>(value >> 24),    static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8),     static_cast<uint8_t>(value)};
}

void SetWeight(TSimScale& scale, int64_t grams, bool stable)
{
    scale.Store().Put(kKindWeight, 0, WeightAnswer(grams, stable));
}

namespace {

std::vector<TMyBytes> HandleWeight(TSimScale& scale, const TSimRequest& request)
{
    // A scale never given a weight answers a stable 0.
    return {
        scale.Reply(request, request.Head.CMD, scale.Store().Get(kKindWeight, 0).value_or(WeightAnswer(0)))};
}

}  // namespace

SCALESIM_HANDLER(0x6561, HandleWeight);

}  // namespace scalink::sim
