// The scales a push, pull or delete goes to: a comma-separated list of addresses, ranges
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

// The addresses in order, each once; nothing (with a message in error) on a bad target.
std::optional<std::vector<uint32_t>> ParseTargets(const std::string& text, std::string& error);

// True when text names exactly one address, written as one (not a range, network or file).
bool IsSingleAddress(const std::string& text);

}  // namespace scalink::cli
