// Several scales in one process, and the relay that lets a search sent to a section address
// (x.y.z.255) reach every scale of that section.
//
// What Linux loopback delivers: 127.255.255.255 is the broadcast address of lo. A datagram sent there
// (the sender needs SO_BROADCAST) reaches every socket bound to 127.255.255.255 or to 0.0.0.0 on that
// port, in every process, but none bound to a single 127.0.0.N. Any other 127.x.y.z, 127.0.0.255
// included, is an ordinary local address: a datagram goes to at most one socket. So each scale listens
// on 127.255.255.255 itself, and for x.y.z.255 this process binds that address once and hands each
// request to every scale of the section; either way each scale answers from its own address. Windows
// has no such broadcast address on loopback: there the section relay is the way a search reaches
// several scales.
#pragma once

#include "protocol/net_socket.h"
#include "tools/scalesim/sim_scale.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scalink::sim {

class TSimulator {
public:
    // sharedLoops > 0: the scales of this simulator share that many event loops, taken in turn (the
    // emulator program, serving hundreds of scales, has one per processor); 0: each scale has a loop
    // of its own, so that a test handler that blocks holds up its own scale alone.
    explicit TSimulator(TSimLog log = {}, unsigned sharedLoops = 0);
    ~TSimulator();
    TSimulator(const TSimulator&) = delete;
    TSimulator& operator=(const TSimulator&) = delete;

    // Starts one more scale; throws std::runtime_error when its address or ports are taken.
    TSimScale& AddScale(TSimScaleConfig config);
    // Binds sectionAddress (x.y.z.255) on port and relays what arrives there to the scales of
    // x.y.z.0/24. False when another socket holds that address already.
    bool ServeSection(const std::string& sectionAddress, uint16_t port = 7001);

    size_t Count() const;
    TSimScale& Scale(size_t index) const;
    // Stops every scale and the relay.
    void Stop();

private:
    // On the relay's loop: hands a datagram waiting at the section to every scale of it.
    void Relay(TNetSocket& section, uint32_t network);

    TSimLog log_;
    std::vector<std::shared_ptr<TSimLoop>> loops_;  // empty: a loop per scale
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<TSimScale>> scales_;
    struct TSection {
        uint32_t Network;  // x.y.z.0
        TNetSocket Socket;
    };
    // Made with the first section; never moved once watched.
    std::vector<std::unique_ptr<TSection>> sections_;
    std::unique_ptr<TSimLoop> relay_;
    bool stopping_ = false;
};

}  // namespace scalink::sim
