#include "support/sim_scales.h"

#include "support/ip_address.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace scalink::test {

TestScales::TestScales(size_t count, const sim::TSimIdentity& identity, bool listenBroadcast, Section)
{
    // The clock as well: test processes started together must not all try the same sections.
    std::mt19937 random(std::random_device{}() ^
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<uint32_t> octet(1, 254);
    // A Windows test under Wine may hold port 7001 on every address for a moment (its section relay):
    // after a run of failures the attempts are spaced out, so such a moment is waited out (~10 s at most).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (attempt >= 20) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        network_ = (127u << 24) | (octet(random) << 16) | (octet(random) << 8);
        auto simulator = std::make_unique<sim::TSimulator>();
        if (!simulator->ServeSection(AddrToText8(network_ | 0xFF))) continue;  // another process has it
        try {
            for (size_t i = 0; i < count; ++i) {
                sim::TSimScaleConfig config;
                config.Address = AddrToText8(network_ | static_cast<uint32_t>(i + 1));
                config.Identity = identity;
                config.ListenBroadcast = listenBroadcast;
                simulator->AddScale(config);
            }
        } catch (const std::runtime_error&) {
            continue;  // an address of the section is in use outside the emulator
        }
        simulator_ = std::move(simulator);
        return;
    }
    throw std::runtime_error("no free loopback section for the emulated scales");
}

}  // namespace scalink::test
