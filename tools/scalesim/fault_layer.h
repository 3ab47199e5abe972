// Faults applied to the frames a scale receives and sends, kept apart from the handlers and the
// store. Rules are checked in the order they were added; each rule may let some matching frames pass
// first (Skip) and then act a limited number of times (Times, -1 for ever).
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace scalink::sim {

enum class TSimFaultKind {
    Drop,         // the frame is lost (a request is not handled; an answer is not sent)
    Delay,        // Value ms before the frame is handled or sent
    Truncate,     // only the first Value bytes go out (over TCP the peer waits for the rest)
    CorruptCrc,   // the last byte is flipped
    CorruptByte,  // the byte at frame offset Value is flipped
    PatchData,    // Bytes are written at data offset Value, CRC kept valid
    ShortData,    // the data part is cut to Value bytes, header and CRC kept valid
    StaleParam,   // the answer's Param is lowered by Value (default 1), as if it answered an older packet
    FixedParam,   // the answer's Param is Value whatever the request's was (a scale that never echoes)
    ErrorAnswer,  // the error command with reason byte Value replaces the answer (or, on a request,
                  // the request is refused without being handled)
    Duplicate,    // the frame goes out twice (a request is handled twice)
};

enum class TSimFaultSide { Answer, Request };

struct TSimFault {
    TSimFaultKind Kind = TSimFaultKind::Drop;
    TSimFaultSide Side = TSimFaultSide::Answer;
    std::optional<uint16_t> Cmd;    // the request's command (also for answers); any when empty
    std::optional<uint16_t> Param;  // the request's Param; any when empty
    int Skip = 0;
    int Times = -1;
    int Every = 0;  // after Skip, act on every Every-th matching frame only (0 and 1: on each)
    double Chance = 1.0;  // act on a matching frame with this probability (the layer's seeded random)
    int Value = 0;
    TMyBytes Bytes;

    static TSimFault Silence();  // no request is handled
    static TSimFault Drop(uint16_t cmd, int times = -1);
    static TSimFault Delay(int ms, std::optional<uint16_t> cmd = std::nullopt);
    static TSimFault Truncate(int length, std::optional<uint16_t> cmd = std::nullopt);
    static TSimFault BadCrc(std::optional<uint16_t> cmd = std::nullopt);
    static TSimFault BadFlag();  // identity answers: "X=Q" instead of "Q=Q"
    static TSimFault ShortData(int length, std::optional<uint16_t> cmd = std::nullopt);
    static TSimFault StaleParam(std::optional<uint16_t> cmd = std::nullopt, int by = 1);
    static TSimFault FixedParam(uint16_t param, std::optional<uint16_t> cmd = std::nullopt);
    static TSimFault Error(uint8_t reason, std::optional<uint16_t> cmd = std::nullopt);
    // Each frame of the side lost, or sent twice, with probability chance.
    static TSimFault Loss(double chance, TSimFaultSide side);
    static TSimFault Duplicate(double chance, TSimFaultSide side = TSimFaultSide::Answer);
};

// A fault from text, for the command line:
// KIND[=VALUE][,cmd=N][,param=N][,skip=N][,times=N][,every=N][,chance=P][,request]
// with KIND one of drop, silence, delay, truncate, bad-crc, corrupt, bad-flag, patch (VALUE
// offset:hexbytes), short, stale-param, fixed-param, error, dup (VALUE the chance). Numbers may be written 0x...;
// nothing on bad text.
std::optional<TSimFault> ParseFault(const std::string& text, std::string* error = nullptr);
// The faults of one --fault text. Besides ParseFault's form it takes random network faults that
// combine: loss=P (each request and each answer lost with probability P), dup=P (each answer sent
// twice with probability P), delay=MS (each answer delayed), e.g. "loss=0.02,dup=0.01,delay=2", with
// the options above after them (",request" or ",answer" limits them to one side).
std::optional<std::vector<TSimFault>> ParseFaults(const std::string& text, std::string* error = nullptr);

class TSimFaultLayer {
public:
    void Add(TSimFault fault);
    void Clear();
    // Restarts the random numbers behind Chance: the same seed and frames give the same faults.
    void Seed(uint64_t seed);

    struct TOutcome {
        bool Dropped = false;
        int DelayMs = 0;
        std::optional<uint8_t> RefuseWith;  // request side: answer with this error reason instead
        bool Duplicated = false;
    };
    // Applies the rules of one side to frame (changed in place). requestHead names the request the
    // frame belongs to, for matching.
    TOutcome Apply(TSimFaultSide side, uint16_t requestCmd, uint16_t requestParam, TMyBytes& frame);

private:
    struct TRule {
        TSimFault Fault;
        int Seen = 0;
        int Done = 0;
    };
    std::mutex lock_;
    std::vector<TRule> rules_;
    std::mt19937_64 random_{0x5CA1E5u};
};

}  // namespace scalink::sim
