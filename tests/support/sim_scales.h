// Emulated scales for tests: in-process, on a loopback section 127.A.B.0/24 that no other test
// process uses (claimed by binding its .255 address), with short time-outs.
#pragma once

#include "protocol/timeout_params.h"
#include "tools/scalesim/simulator.h"

#include <cstdint>
#include <string>
#include <utility>

namespace scalink::test {

// 300 ms per transfer wait, 200 ms per identity wait, 2 tries: no test waits out the 5 s defaults.
TSDKTimeOutParams ShortTimeOuts();
void UseShortTimeOuts();

// Where a search of the section address reaches the scales. On Linux every section is served on
// port 7001. On Windows the section is 127.0.0.255, which Wine binds as the port's wildcard address:
// port 7001 there shuts out every other scale on 7001, so the relay takes a free port unless the test
// searches through an export that always asks port 7001.
enum class Section { FreePort, Port7001 };

class TestScales {
public:
    // count scales with the given identity, and a relay of the section address to them. Every socket
    // is bound when the constructor returns, so the scales are ready.
    // Linux: the scales at 127.A.B.1 ... on port 7001, the section 127.A.B.255:7001.
    // Windows: every scale at 127.0.0.1 (the one loopback address Wine binds as asked), scale 0 on
    // port 7001 unless the section takes it, the others on free ports; the section 127.0.0.255.
    // Only with listenBroadcast do they hear 127.255.255.255, which every test process's scales
    // listening there would hear as well (Linux only: Windows loopback has no broadcast address).
    explicit TestScales(size_t count = 1, const sim::TSimIdentity& identity = {}, bool listenBroadcast = false,
                        Section section = Section::FreePort);

    sim::TSimScale& operator[](size_t index) const { return simulator_->Scale(index); }
    sim::TSimulator& Simulator() const { return *simulator_; }
    size_t Count() const { return simulator_->Count(); }

    std::string Address(size_t index) const { return (*this)[index].Address(); }
    uint32_t Addr(size_t index) const { return (*this)[index].Addr(); }
    std::u16string Address16(size_t index) const;
    // The UDP port a scale answers on (its TCP port is the next one).
    uint16_t Port(size_t index) const { return (*this)[index].UdpPort(); }
    // (address, port): what tells the scales apart on both platforms.
    std::pair<uint32_t, uint16_t> Endpoint(size_t index) const { return {Addr(index), Port(index)}; }
    // 127.A.B.255
    uint32_t SectionAddr() const { return network_ | 0xFF; }
    uint16_t SectionPort() const { return sectionPort_; }
    // An address of the section where no scale listens.
    uint32_t SilentAddr() const { return network_ | 0xC8; }

private:
    std::unique_ptr<sim::TSimulator> simulator_;
    uint32_t network_ = 0;
    uint16_t sectionPort_ = 7001;
};

}  // namespace scalink::test
