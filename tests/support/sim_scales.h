// Emulated scales for tests: in-process, on a loopback section 127.A.B.0/24 that no other test
// process uses (claimed by binding its .255 address), with short time-outs.
#pragma once

#include "protocol/timeout_params.h"
#include "tools/scalesim/simulator.h"

#include <cstdint>
#include <string>

namespace scalink::test {

// 300 ms per transfer wait, 200 ms per identity wait, 2 tries: no test waits out the 5 s defaults.
TSDKTimeOutParams ShortTimeOuts();
void UseShortTimeOuts();

class TestScales {
public:
    // count scales at 127.A.B.1 ... with the given identity; the section address 127.A.B.255 is
    // relayed to them. Every socket is bound when the constructor returns, so the scales are ready.
    // Only with listenBroadcast do they hear 127.255.255.255, which every test process's scales
    // listening there would hear as well.
    explicit TestScales(size_t count = 1, const sim::TSimIdentity& identity = {}, bool listenBroadcast = false);

    sim::TSimScale& operator[](size_t index) const { return simulator_->Scale(index); }
    sim::TSimulator& Simulator() const { return *simulator_; }
    size_t Count() const { return simulator_->Count(); }

    std::string Address(size_t index) const { return (*this)[index].Address(); }
    uint32_t Addr(size_t index) const { return (*this)[index].Addr(); }
    std::u16string Address16(size_t index) const;
    // 127.A.B.255
    uint32_t SectionAddr() const { return network_ | 0xFF; }
    // An address of the section where no scale listens.
    uint32_t SilentAddr() const { return network_ | 0xC8; }

private:
    std::unique_ptr<sim::TSimulator> simulator_;
    uint32_t network_ = 0;
};

}  // namespace scalink::test
