#include "support/sim_scales.h"

#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace scalink::test {

namespace {

constexpr uint16_t kSearchPort = 7001;
// Below the ephemeral ports of Linux (32768-60999), where Wine's sockets live, and of Windows.
constexpr uint16_t kFreePortsFirst = 20000;
constexpr uint16_t kFreePortsCount = 12000;

// Port 7001 is taken in turns with the tests of other processes and build trees: waited for, up to a
// limit that no test time-out reaches first by accident.
template <typename Bind>
void BindWhenFree(Bind bind, const char* what)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!bind()) {
        if (std::chrono::steady_clock::now() > giveUp) throw std::runtime_error(what);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The other ports are tried in turn from a start that differs between processes (and between test
// processes of the same program started one after the other), so that parallel tests seldom meet;
// a port another program holds is passed over. UDP on the even port, TCP on the odd one after it.
class FreePorts {
public:
    FreePorts()
        : next_(static_cast<uint16_t>((GetCurrentProcessId() * 7919u + GetTickCount()) % kFreePortsCount & ~1u))
    {
    }
    template <typename Bind>
    uint16_t BindFirstFree(Bind bind)
    {
        for (int tries = 0; tries < kFreePortsCount / 2; ++tries) {
            const uint16_t port = static_cast<uint16_t>(kFreePortsFirst + next_);
            next_ = static_cast<uint16_t>((next_ + 2) % kFreePortsCount);
            if (bind(port)) return port;
        }
        throw std::runtime_error("no free port pair for an emulated scale");
    }

private:
    uint16_t next_;
};

}  // namespace

// Under Wine a UDP socket bound to any loopback address but 127.0.0.1 takes the port's wildcard
// address, so every scale serves 127.0.0.1 and the scales differ by port. The section 127.0.0.255
// (a wildcard bind under Wine) relays a search to every scale whatever its port.
TestScales::TestScales(size_t count, const sim::TSimIdentity& identity, bool listenBroadcast, Section section)
{
    network_ = (127u << 24);
    simulator_ = std::make_unique<sim::TSimulator>();
    FreePorts freePorts;
    const std::string sectionAddress = "127.0.0.255";
    if (section == Section::Port7001) {
        BindWhenFree([&] { return simulator_->ServeSection(sectionAddress, kSearchPort); },
                     "port 7001 stayed taken for the section relay");
        sectionPort_ = kSearchPort;
    } else {
        sectionPort_ = freePorts.BindFirstFree([&](uint16_t port) { return simulator_->ServeSection(sectionAddress, port); });
    }
    for (size_t i = 0; i < count; ++i) {
        sim::TSimScaleConfig config;
        config.Address = "127.0.0.1";
        config.Identity = identity;
        config.ListenBroadcast = listenBroadcast;
        const auto add = [&](uint16_t udpPort) {
            config.UdpPort = udpPort;
            config.TcpPort = static_cast<uint16_t>(udpPort + 1);
            try {
                simulator_->AddScale(config);
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        };
        // Scale 0 on 7001, where the exports without a port ask.
        if (i == 0 && section == Section::FreePort)
            BindWhenFree([&] { return add(kSearchPort); }, "127.0.0.1:7001 stayed taken for the first scale");
        else
            freePorts.BindFirstFree(add);
    }
}

}  // namespace scalink::test
