// Where each scale of the emulator program listens: its address and its UDP and TCP ports, worked out
// from the command line. Several scales may share an address when their ports differ (on Windows and
// under Wine, 127.0.0.1 is the one loopback address a program can serve beside others).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::sim {

struct TScalePlace {
    std::string Address;
    uint16_t UdpPort = 7001;
    uint16_t TcpPort = 7002;
};

struct TScaleLayout {
    // "ADDR" or "ADDR:PORT" (UDP on PORT, TCP on PORT + 1), one per scale, in order.
    std::vector<std::string> Scales;
    // Then Count more: on consecutive addresses from First, or all at First when PortStep is set.
    int Count = 0;
    std::string First = "127.0.0.11";
    // The ports of a scale given without one; TcpPort 0: UdpPort + 1.
    uint16_t UdpPort = 7001;
    uint16_t TcpPort = 0;
    // Scale i (from 0, in order) without a port of its own gets UdpPort + i * PortStep and
    // TcpPort + i * PortStep.
    int PortStep = 0;
};

// The scales in order (one at 127.0.0.11 when none is asked for), or nothing with the reason in
// *error: an address that is not one, a port out of range, two scales on one address and port.
std::optional<std::vector<TScalePlace>> LayOutScales(const TScaleLayout& layout, std::string* error);

// Short text of a place: "127.0.0.1:17011 (TCP 17012)".
std::string PlaceText(const TScalePlace& place);

}  // namespace scalink::sim
