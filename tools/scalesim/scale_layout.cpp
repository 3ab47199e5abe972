/*
 * Turns the command-line layout into one address and one UDP/TCP port pair per scale. LayOutScales
 * first collects the addresses asked for: the explicit entries, then Count generated ones, or a
 * single default when there are none. It then gives each scale its ports and refuses any address
 * and port used twice within UDP or within TCP. Every failure goes through one lambda that stores
 * the reason and returns nothing, so the caller gets all places or none. PlaceText formats one
 * result for messages.
 */
#include "tools/scalesim/scale_layout.h"

#include "support/ip_address.h"

#include <set>
#include <utility>

namespace scalink::sim {

namespace {

// A decimal port 1..65535, all of the text; 0 otherwise.
uint32_t PortOf(const std::string& text)
{
    // Five digits at most keeps the accumulator small. "99999" passes the digit loop and fails the
    // range check. "0" yields 0, which callers read as no port.
    if (text.empty() || text.size() > 5) return 0;
    uint32_t port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    return port <= 65535 ? port : 0;
}

}  // namespace

std::optional<std::vector<TScalePlace>> LayOutScales(const TScaleLayout& layout, std::string* error)
{
    const auto fail = [error](const std::string& why) -> std::optional<std::vector<TScalePlace>> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The address of each scale and, for a scale given as ADDR:PORT, its UDP port.
    std::vector<std::pair<std::string, uint32_t>> asked;
    for (const std::string& text : layout.Scales) {
        // Without a colon, npos makes substr take the whole text, and the port stays 0, meaning
        // the layout's ports apply.
        const size_t colon = text.find(':');
        const std::string address = text.substr(0, colon);
        if (TextToAddr(address) == 0) return fail("--scale " + text + ": not an IPv4 address");
        uint32_t port = 0;
        if (colon != std::string::npos) {
            port = PortOf(text.substr(colon + 1));
            // Its TCP port is the next one, so the last port of all cannot be a scale's.
            if (port == 0 || port == 65535) return fail("--scale " + text + ": the port is not one of 1 to 65534");
        }
        asked.emplace_back(address, port);
    }
    if (layout.Count > 0) {
        const uint32_t first = TextToAddr(layout.First);
        if (first == 0) return fail("--first is not an address: " + layout.First);
        for (int i = 0; i < layout.Count; ++i) {
            // With PortStep set, the generated scales all share First and differ only by port.
            // Otherwise the addresses count up from First.
            const uint32_t addr = layout.PortStep > 0 ? first : first + static_cast<uint32_t>(i);
            if ((addr >> 24) != (first >> 24)) return fail("--count runs past the end of the addresses from --first");
            asked.emplace_back(AddrToText8(addr), 0);
        }
    }
    if (asked.empty()) asked.emplace_back("127.0.0.11", 0);

    std::vector<TScalePlace> places;
    std::set<std::pair<std::string, uint32_t>> udpTaken, tcpTaken;
    for (size_t i = 0; i < asked.size(); ++i) {
        const auto& [address, port] = asked[i];
        // Worked in 64 bits so that i * PortStep cannot wrap before the 65535 check. With UdpPort
        // 7001, TcpPort 0 and PortStep 10, the third scale gets UDP 7021 and TCP 7022.
        const uint64_t shift = static_cast<uint64_t>(i) * static_cast<uint64_t>(layout.PortStep > 0 ? layout.PortStep : 0);
        const uint64_t udp = port ? port : layout.UdpPort + shift;
        // A scale's own port puts TCP on the next port, which is why 65535 was refused above.
        // Otherwise TCP is TcpPort, or UdpPort + 1 when TcpPort is 0, shifted like UDP.
        const uint64_t tcp = port ? port + 1 : (layout.TcpPort ? layout.TcpPort : layout.UdpPort + 1u) + shift;
        if (udp > 65535 || tcp > 65535)
            return fail("scale " + std::to_string(i + 1) + " at " + address + " would have a port past 65535");
        // emplace's second is false when the address and port pair is already taken. UDP and TCP
        // have separate sets, so one scale's UDP port may equal another's TCP port.
        const bool udpFree = udpTaken.emplace(address, udp).second;
        const bool tcpFree = tcpTaken.emplace(address, tcp).second;
        if (!udpFree || !tcpFree)
            return fail("two scales on " + address + " would share " + (udpFree ? "TCP port " : "UDP port ") +
                        std::to_string(udpFree ? tcp : udp) + " (give each its own port, or use --port-step)");
        // Both ports were checked above to fit in 16 bits.
        places.push_back({address, static_cast<uint16_t>(udp), static_cast<uint16_t>(tcp)});
    }
    return places;
}

std::string PlaceText(const TScalePlace& place)
{
    return place.Address + ":" + std::to_string(place.UdpPort) + " (TCP " + std::to_string(place.TcpPort) + ")";
}

}  // namespace scalink::sim
