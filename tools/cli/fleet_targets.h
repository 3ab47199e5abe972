// The scales a push, pull or delete goes to: a comma-separated list of addresses, ADDRESS:PORT (a
// scale answering on a port of its own, several of which may share an address), ranges
// (127.0.7.1-250, 10.0.0.5-10.0.1.20), networks (192.168.1.0/24: its hosts, without the network and
// broadcast addresses) and @FILE (one such target a line; blank lines and lines from # on ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

// At most this many scales per command (a /16 network).
inline constexpr size_t kMaxTargets = 65536;

struct TTarget {
    uint32_t Addr = 0;
    std::optional<uint16_t> Port;  // given as ADDRESS:PORT; otherwise the command's port
};

// The targets in order, each once; nothing (with a message in error) on a bad target.
std::optional<std::vector<TTarget>> ParseTargets(const std::string& text, std::string& error);

// How a target is shown: its address, with ":PORT" when it has one.
std::string TargetText(const TTarget& target);

// True when text names exactly one address, written as one (not a range, network or file).
bool IsSingleAddress(const std::string& text);

}  // namespace scalink::cli
