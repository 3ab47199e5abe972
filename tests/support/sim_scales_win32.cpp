#include "support/sim_scales.h"

#include "support/ip_address.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace scalink::test {

// Under Wine a UDP socket bound to any loopback address but 127.0.0.1 takes the port's wildcard
// address, so the one place a test scale can serve port 7001 beside other programs is 127.0.0.1: one
// scale, no section relay. Test processes (and other test runs on the machine) take turns at it.
TestScales::TestScales(size_t count, const sim::TSimIdentity& identity, bool listenBroadcast)
{
    if (count > 1) throw std::runtime_error("the Windows test scales serve one scale, at 127.0.0.1");
    network_ = (127u << 24);
    simulator_ = std::make_unique<sim::TSimulator>();
    if (count == 0) return;
    sim::TSimScaleConfig config;
    config.Address = "127.0.0.1";
    config.Identity = identity;
    config.ListenBroadcast = listenBroadcast;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (true) {
        try {
            simulator_->AddScale(config);
            return;
        } catch (const std::runtime_error&) {
            if (std::chrono::steady_clock::now() > giveUp) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

}  // namespace scalink::test
