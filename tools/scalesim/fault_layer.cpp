/*
 * Builds fault rules through named factories and applies them to one frame at a time. Apply walks
 * the rules in order under one mutex and filters each by side, command and Param, then by its
 * Skip, Every, Times and Chance counters. ApplyToFrame then edits the frame or marks the outcome.
 * Edits to the header or data rebuild the frame with fresh checksums, while CorruptCrc,
 * CorruptByte and Truncate change the raw bytes only.
 */
#include "tools/scalesim/fault_layer.h"

#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink::sim {

namespace {

TSimFault Make(TSimFaultKind kind, std::optional<uint16_t> cmd, int value = 0)
{
    TSimFault fault;
    fault.Kind = kind;
    fault.Cmd = cmd;
    fault.Value = value;
    return fault;
}

// Rebuilds frame with new data (or a new header) and valid checksums.
void Reframe(TMyBytes& frame, const TSttpHeadInfo& head, const TMyBytes& data)
{
    frame = TSttpProtocol::Package(head, data);
}

void ApplyToFrame(const TSimFault& fault, TMyBytes& frame, TSimFaultLayer::TOutcome& outcome)
{
    switch (fault.Kind) {
    case TSimFaultKind::Drop:
        outcome.Dropped = true;
        break;
    case TSimFaultKind::Delay:
        // Delays from several matching rules add up.
        outcome.DelayMs += fault.Value;
        break;
    case TSimFaultKind::Truncate:
        // A negative Value cuts the frame to nothing; a length past the end leaves it whole.
        frame.resize(std::min(frame.size(), static_cast<size_t>(std::max(fault.Value, 0))));
        break;
    case TSimFaultKind::CorruptCrc:
        if (!frame.empty()) frame.back() ^= 0xFF;
        break;
    case TSimFaultKind::CorruptByte:
        // An offset outside the frame leaves it untouched.
        if (fault.Value >= 0 && static_cast<size_t>(fault.Value) < frame.size()) frame[fault.Value] ^= 0xFF;
        break;
    case TSimFaultKind::PatchData: {
        TMyBytes data = TSttpProtocol::GetData(frame);
        const size_t offset = static_cast<size_t>(std::max(fault.Value, 0));
        // Data too short for the patch is padded with zeros: 3 data bytes, Value 2 and two Bytes
        // give 4 bytes, the last two patched.
        if (data.size() < offset + fault.Bytes.size()) data.resize(offset + fault.Bytes.size());
        std::copy(fault.Bytes.begin(), fault.Bytes.end(), data.begin() + static_cast<long>(offset));
        Reframe(frame, TSttpProtocol::GetHeadInfo(frame), data);
        break;
    }
    case TSimFaultKind::ShortData: {
        TMyBytes data = TSttpProtocol::GetData(frame);
        data.resize(std::min(data.size(), static_cast<size_t>(std::max(fault.Value, 0))));
        Reframe(frame, TSttpProtocol::GetHeadInfo(frame), data);
        break;
    }
    case TSimFaultKind::StaleParam: {
        TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame);
        // Value 0 counts as 1, and the subtraction wraps in 16 bits, so Param 0 lowered by 1
        // becomes 0xFFFF.
        head.Param = static_cast<uint16_t>(head.Param - (fault.Value == 0 ? 1 : fault.Value));
        Reframe(frame, head, TSttpProtocol::GetData(frame));
        break;
    }
    case TSimFaultKind::FixedParam: {
        TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame);
        head.Param = static_cast<uint16_t>(fault.Value);
        Reframe(frame, head, TSttpProtocol::GetData(frame));
        break;
    }
    case TSimFaultKind::Duplicate:
        outcome.Duplicated = true;
        break;
    case TSimFaultKind::ErrorAnswer:
        // On a request the frame is left alone and only the reason is recorded, which also ends
        // Apply's pass. On an answer the command becomes the error command and the data a single
        // reason byte, with the rest of the header kept.
        if (fault.Side == TSimFaultSide::Request) {
            outcome.RefuseWith = static_cast<uint8_t>(fault.Value);
        } else {
            TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame);
            head.CMD = kCmdError;
            Reframe(frame, head, TMyBytes{static_cast<uint8_t>(fault.Value)});
        }
        break;
    }
}

}  // namespace

TSimFault TSimFault::Drop(uint16_t cmd, int times)
{
    TSimFault fault = Make(TSimFaultKind::Drop, cmd);
    fault.Times = times;
    return fault;
}

TSimFault TSimFault::Silence()
{
    // A default fault is a Drop of any command, for ever and with certainty; on the request side
    // it drops every request.
    TSimFault fault;
    fault.Side = TSimFaultSide::Request;
    return fault;
}

TSimFault TSimFault::Delay(int ms, std::optional<uint16_t> cmd) { return Make(TSimFaultKind::Delay, cmd, ms); }

TSimFault TSimFault::Truncate(int length, std::optional<uint16_t> cmd)
{
    return Make(TSimFaultKind::Truncate, cmd, length);
}

TSimFault TSimFault::BadCrc(std::optional<uint16_t> cmd) { return Make(TSimFaultKind::CorruptCrc, cmd); }

TSimFault TSimFault::BadFlag()
{
    // Patches the first data byte of identity answers, on the answer side by default.
    TSimFault fault = Make(TSimFaultKind::PatchData, kCmdIdentity, 0);
    fault.Bytes = {'X'};
    return fault;
}

TSimFault TSimFault::ShortData(int length, std::optional<uint16_t> cmd)
{
    return Make(TSimFaultKind::ShortData, cmd, length);
}

TSimFault TSimFault::StaleParam(std::optional<uint16_t> cmd, int by) { return Make(TSimFaultKind::StaleParam, cmd, by); }

TSimFault TSimFault::FixedParam(uint16_t param, std::optional<uint16_t> cmd)
{
    return Make(TSimFaultKind::FixedParam, cmd, param);
}

TSimFault TSimFault::Error(uint8_t reason, std::optional<uint16_t> cmd)
{
    TSimFault fault = Make(TSimFaultKind::ErrorAnswer, cmd, reason);
    // Request side, so the request is refused before it is handled rather than its answer
    // rewritten.
    fault.Side = TSimFaultSide::Request;
    return fault;
}

TSimFault TSimFault::Loss(double chance, TSimFaultSide side)
{
    TSimFault fault = Make(TSimFaultKind::Drop, std::nullopt);
    fault.Side = side;
    fault.Chance = chance;
    return fault;
}

TSimFault TSimFault::Duplicate(double chance, TSimFaultSide side)
{
    TSimFault fault = Make(TSimFaultKind::Duplicate, std::nullopt);
    fault.Side = side;
    fault.Chance = chance;
    return fault;
}

void TSimFaultLayer::Seed(uint64_t seed)
{
    std::lock_guard guard(lock_);
    // Only the random sequence restarts; the rule counters keep their values.
    random_.seed(seed);
}

void TSimFaultLayer::Add(TSimFault fault)
{
    std::lock_guard guard(lock_);
    // A new rule starts with no frames seen and no actions done.
    rules_.push_back(TRule{std::move(fault)});
}

void TSimFaultLayer::Clear()
{
    std::lock_guard guard(lock_);
    // The counters go with the rules; the random sequence carries on.
    rules_.clear();
}

TSimFaultLayer::TOutcome TSimFaultLayer::Apply(TSimFaultSide side, uint16_t requestCmd, uint16_t requestParam,
                                               TMyBytes& frame)
{
    TOutcome outcome;
    std::lock_guard guard(lock_);
    for (TRule& rule : rules_) {
        const TSimFault& f = rule.Fault;
        // Cmd and Param are always matched against the request, also for answers.
        if (f.Side != side || (f.Cmd && *f.Cmd != requestCmd) || (f.Param && *f.Param != requestParam)) continue;
        // Seen counts matches before the Skip test. With Skip 2 and Every 3, matches 1 and 2 are
        // skipped, and (Seen - 2) % 3 is 0 first at match 5, then 8.
        if (rule.Seen++ < f.Skip) continue;
        if (f.Every > 1 && (rule.Seen - f.Skip) % f.Every != 0) continue;
        // Times counts actions, not matches: Times 0 never acts, and -1 has no limit.
        if (f.Times >= 0 && rule.Done >= f.Times) continue;
        // 53 random bits as a fraction: the same on every standard library, so a seed repeats anywhere.
        if (f.Chance < 1.0 && static_cast<double>(random_() >> 11) * 0x1.0p-53 >= f.Chance) continue;
        // Done counts only after the chance draw passes. A draw is made only for rules with Chance
        // below 1 that got this far, so the random sequence depends on which frames reach it.
        ++rule.Done;
        ApplyToFrame(f, frame, outcome);
        // A drop or a refusal, even with reason 0, ends the pass: later rules neither act nor
        // count this frame.
        if (outcome.Dropped || outcome.RefuseWith) break;
    }
    return outcome;
}

}  // namespace scalink::sim
