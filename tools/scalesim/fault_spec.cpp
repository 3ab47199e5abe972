// Faults written as text (the emulator's --fault option).
#include "tools/scalesim/fault_layer.h"

#include "protocol/sttp_frame.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace scalink::sim {

namespace {

std::optional<long> ParseNumber(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);  // 0x... for commands
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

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
    static const std::map<std::string, TSimFaultKind> kinds{
        {"drop", TSimFaultKind::Drop},           {"silence", TSimFaultKind::Drop},
        {"delay", TSimFaultKind::Delay},         {"truncate", TSimFaultKind::Truncate},
        {"bad-crc", TSimFaultKind::CorruptCrc},  {"corrupt", TSimFaultKind::CorruptByte},
        {"bad-flag", TSimFaultKind::PatchData},  {"patch", TSimFaultKind::PatchData},
        {"short", TSimFaultKind::ShortData},     {"stale-param", TSimFaultKind::StaleParam},
        {"error", TSimFaultKind::ErrorAnswer},
    };
    const auto it = kinds.find(kind);
    if (it == kinds.end()) return Fail(error, "unknown fault kind: " + kind);
    fault.Kind = it->second;
    if (kind == "error") fault.Side = TSimFaultSide::Request;
    if (kind == "silence") {
        fault = TSimFault::Silence();
        return true;
    }
    if (kind == "bad-flag") {
        fault = TSimFault::BadFlag();
        return true;
    }
    if (kind == "patch") {
        const size_t colon = value.find(':');
        const auto offset = ParseNumber(value.substr(0, colon));
        const auto bytes = colon == std::string::npos ? std::nullopt : ParseHexBytes(value.substr(colon + 1));
        if (!offset || !bytes) return Fail(error, "patch needs OFFSET:HEXBYTES");
        fault.Value = static_cast<int>(*offset);
        fault.Bytes = *bytes;
        return true;
    }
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

std::optional<TSimFault> ParseFault(const std::string& text, std::string* error)
{
    TSimFault fault;
    std::stringstream parts(text);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, ',')) {
        const size_t eq = part.find('=');
        const std::string key = part.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
        if (first) {
            first = false;
            if (!ParseKind(key, value, eq != std::string::npos, fault, error)) return std::nullopt;
            continue;
        }
        if (key == "request") {
            fault.Side = TSimFaultSide::Request;
            continue;
        }
        const auto number = ParseNumber(value);
        if (!number) {
            Fail(error, "bad value in " + part);
            return std::nullopt;
        }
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
        else {
            Fail(error, "unknown fault option: " + key);
            return std::nullopt;
        }
    }
    if (first) {
        Fail(error, "empty fault");
        return std::nullopt;
    }
    return fault;
}

}  // namespace scalink::sim
