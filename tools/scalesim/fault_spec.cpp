// Faults written as text (the emulator's --fault option).
#include "tools/scalesim/fault_layer.h"

#include "protocol/sttp_frame.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace scalink::sim {

namespace {

// Parses the whole string as a long in base 0, so "0x1F" is hex, "017" octal and "17" decimal;
// empty text, trailing characters such as "5ms", or a value out of range give nullopt.
std::optional<long> ParseNumber(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    // errno is cleared first because strtol sets it only on overflow, and a leftover nonzero value
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);  // 0x... for commands
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

// Reads two hex digits per byte, so "0aFF" gives {0x0A, 0xFF}; odd length or a non-hex digit gives
// nullopt, while empty text gives an empty byte list.
std::optional<TMyBytes> ParseHexBytes(const std::string& text)
{
    if (text.size() % 2 != 0) return std::nullopt;
    TMyBytes bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

bool Fail(std::string* error, const std::string& message)
{
    if (error) *error = message;
    return false;
}

// KIND=VALUE into fault; false with a message on bad text.
bool ParseKind(const std::string& kind, const std::string& value, bool hasValue, TSimFault& fault, std::string* error)
{
    // Several spellings share a kind; "silence" and "bad-flag" are replaced below by whole preset
    // faults, so their entries here only get them past the unknown-kind check.
    static const std::map<std::string, TSimFaultKind> kinds{
        {"drop", TSimFaultKind::Drop},           {"silence", TSimFaultKind::Drop},
        {"delay", TSimFaultKind::Delay},         {"truncate", TSimFaultKind::Truncate},
        {"bad-crc", TSimFaultKind::CorruptCrc},  {"corrupt", TSimFaultKind::CorruptByte},
        {"bad-flag", TSimFaultKind::PatchData},  {"patch", TSimFaultKind::PatchData},
        {"short", TSimFaultKind::ShortData},     {"stale-param", TSimFaultKind::StaleParam},
        {"fixed-param", TSimFaultKind::FixedParam},
        {"error", TSimFaultKind::ErrorAnswer},
    };
    const auto it = kinds.find(kind);
    if (it == kinds.end()) return Fail(error, "unknown fault kind: " + kind);
    fault.Kind = it->second;
    // An error answer is tied to the request side; every other kind keeps the side the fault
    // already has unless a later option changes it.
    if (kind == "error") fault.Side = TSimFaultSide::Request;
    // Presets overwrite everything set so far and take no value, so any "=..." after them is
    // ignored.
    if (kind == "silence") {
        fault = TSimFault::Silence();
        return true;
    }
    if (kind == "bad-flag") {
        fault = TSimFault::BadFlag();
        return true;
    }
    // The value is OFFSET:HEXBYTES, e.g. "patch=0x10:ABCD" gives Value 16 and Bytes {0xAB, 0xCD};
    // a missing colon, a bad offset or bad hex fails.
    if (kind == "patch") {
        const size_t colon = value.find(':');
        const auto offset = ParseNumber(value.substr(0, colon));
        const auto bytes = colon == std::string::npos ? std::nullopt : ParseHexBytes(value.substr(colon + 1));
        if (!offset || !bytes) return Fail(error, "patch needs OFFSET:HEXBYTES");
        fault.Value = static_cast<int>(*offset);
        fault.Bytes = *bytes;
        return true;
    }
    // The kinds listed here must carry a number; the others, such as drop or bad-crc, may still
    // take one, so "drop=3" sets Value 3.
    const bool needsValue = kind == "delay" || kind == "truncate" || kind == "corrupt" || kind == "short" || kind == "error";
    if (hasValue) {
        const auto number = ParseNumber(value);
        if (!number) return Fail(error, "not a number: " + value);
        fault.Value = static_cast<int>(*number);
    } else if (needsValue) {
        return Fail(error, kind + " needs a value (" + kind + "=N)");
    }
    return true;
}

}  // namespace

namespace {

// Accepts a probability in [0, 1]; the negated range test also rejects NaN, because every
// comparison with NaN is false.
std::optional<double> ParseChance(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(value >= 0.0 && value <= 1.0)) return std::nullopt;
    return value;
}

// One ",key=value" option (or ",request"/",answer") into fault; false with a message on bad text.
bool ApplyOption(const std::string& part, TSimFault& fault, std::string* error)
{
    // Everything before the first '=' is the key; a bare part such as "request" has an empty
    // value.
    const size_t eq = part.find('=');
    const std::string key = part.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    if (key == "request" || key == "answer") {
        fault.Side = key == "request" ? TSimFaultSide::Request : TSimFaultSide::Answer;
        return true;
    }
    if (key == "chance") {
        const auto chance = ParseChance(value);
        if (!chance) return Fail(error, "chance needs a probability from 0 to 1: " + part);
        fault.Chance = *chance;
        return true;
    }
    // The number is parsed before the key is checked, so an unknown key without a numeric value is
    // reported as a bad value.
    const auto number = ParseNumber(value);
    if (!number) return Fail(error, "bad value in " + part);
    // cmd and param keep only the low 16 bits of the number; skip, times and every are narrowed to
    // int.
    if (key == "cmd")
        fault.Cmd = static_cast<uint16_t>(*number);
    else if (key == "param")
        fault.Param = static_cast<uint16_t>(*number);
    else if (key == "skip")
        fault.Skip = static_cast<int>(*number);
    else if (key == "times")
        fault.Times = static_cast<int>(*number);
    else if (key == "every")
        fault.Every = static_cast<int>(*number);
    else
        return Fail(error, "unknown fault option: " + key);
    return true;
}

// Empty text yields no parts and a trailing comma adds none, but "a,,b" yields an empty middle
// part, which ApplyOption rejects as a bad value.
std::vector<std::string> SplitParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) parts.push_back(part);
    return parts;
}

std::string KeyOf(const std::string& part) { return part.substr(0, part.find('=')); }

bool IsNetworkKind(const std::string& part)
{
    const std::string key = KeyOf(part);
    return key == "loss" || key == "dup" || key == "delay";
}

}  // namespace

// The first part names the kind and the later parts are options applied in order, so the last
// value of a repeated option wins.
std::optional<TSimFault> ParseFault(const std::string& text, std::string* error)
{
    const std::vector<std::string> parts = SplitParts(text);
    if (parts.empty()) {
        Fail(error, "empty fault");
        return std::nullopt;
    }
    TSimFault fault;
    const size_t eq = parts[0].find('=');
    const std::string value = eq == std::string::npos ? "" : parts[0].substr(eq + 1);
    // dup is handled here because ParseKind has no entry for it; a bare "dup" means a chance of
    // 1.0.
    if (KeyOf(parts[0]) == "dup") {
        const auto chance = eq == std::string::npos ? std::optional<double>(1.0) : ParseChance(value);
        if (!chance) {
            Fail(error, "dup needs a probability from 0 to 1: " + parts[0]);
            return std::nullopt;
        }
        fault = TSimFault::Duplicate(*chance);
    } else if (!ParseKind(KeyOf(parts[0]), value, eq != std::string::npos, fault, error)) {
        return std::nullopt;
    }
    for (size_t i = 1; i < parts.size(); ++i)
        if (!ApplyOption(parts[i], fault, error)) return std::nullopt;
    return fault;
}

// A chain of network faults is built from "loss=..." alone or from two or more leading loss, dup
// or delay parts; a lone "delay=50" or "dup=0.5" goes through ParseFault as a single fault.
std::optional<std::vector<TSimFault>> ParseFaults(const std::string& text, std::string* error)
{
    const std::vector<std::string> parts = SplitParts(text);
    size_t kinds = 0;
    while (kinds < parts.size() && IsNetworkKind(parts[kinds])) ++kinds;
    const bool network = kinds > 1 || (kinds == 1 && KeyOf(parts[0]) == "loss");
    if (!network) {
        auto fault = ParseFault(text, error);
        if (!fault) return std::nullopt;
        return std::vector<TSimFault>{*fault};
    }

    // The options after the kinds apply to each of them; a side option overrides each kind's sides.
    TSimFault options;
    std::optional<TSimFaultSide> side;
    for (size_t i = kinds; i < parts.size(); ++i) {
        if (!ApplyOption(parts[i], options, error)) return std::nullopt;
        // Only a bare "request" or "answer" part fixes the side for every fault; without one, each
        // factory's own side is kept.
        if (parts[i] == "request" || parts[i] == "answer") side = options.Side;
    }
    std::vector<TSimFault> faults;
    const auto add = [&](TSimFault fault) {
        fault.Cmd = options.Cmd;
        fault.Param = options.Param;
        fault.Skip = options.Skip;
        fault.Times = options.Times;
        fault.Every = options.Every;
        if (side) fault.Side = *side;
        faults.push_back(std::move(fault));
    };
    for (size_t i = 0; i < kinds; ++i) {
        const std::string key = KeyOf(parts[i]);
        const size_t eq = parts[i].find('=');
        const std::string value = eq == std::string::npos ? "" : parts[i].substr(eq + 1);
        if (key == "delay") {
            const auto ms = ParseNumber(value);
            if (!ms || *ms < 0) {
                Fail(error, "delay needs milliseconds: " + parts[i]);
                return std::nullopt;
            }
            add(TSimFault::Delay(static_cast<int>(*ms)));
            continue;
        }
        const auto chance = ParseChance(value);
        if (!chance) {
            Fail(error, key + " needs a probability from 0 to 1: " + parts[i]);
            return std::nullopt;
        }
        if (key == "dup") {
            add(TSimFault::Duplicate(*chance));
        } else if (side) {
            add(TSimFault::Loss(*chance, *side));
        } else {
            add(TSimFault::Loss(*chance, TSimFaultSide::Request));
            add(TSimFault::Loss(*chance, TSimFaultSide::Answer));
        }
    }
    return faults;
}

}  // namespace scalink::sim
