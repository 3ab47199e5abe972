// What the transfer benchmarks share on Linux: the library set up for quick task starts against one
// emulated scale, and the floor of the protocol on this machine (a bare UDP stop-and-wait loop over
// one connected socket that sends each packet to the scale and waits for its answer).
#pragma once

#include "task_timing.h"

#include "protocol/timeout_params.h"
#include "support/my_types.h"
#include "tools/scalesim/simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace scalink::bench {

// Seconds for sending every packet to address:7001 and receiving an answer to each.
inline double TimeUdpStopAndWait(const std::string& address, const std::vector<TMyBytes>& packets)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(7001);
    ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) throw std::runtime_error("connect");
    uint8_t answer[8192];
    const auto start = std::chrono::steady_clock::now();
    for (const auto& packet : packets) {
        if (::send(fd, packet.data(), packet.size(), 0) != static_cast<ssize_t>(packet.size()))
            throw std::runtime_error("send");
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1 || ::recv(fd, answer, sizeof answer, 0) < 14)
            throw std::runtime_error("the emulated scale stopped answering");
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    ::close(fd);
    return seconds;
}

// Short identity waits (no losses are expected), the library initialised, and one scale on
// 127.<Network>.0.x (x from the process id, so that runs side by side do not collide).
struct TBenchScale {
    explicit TBenchScale(int Network)
    {
        TSDKTimeOutParams timeouts;
        timeouts.GetDeviceTimeOut = 100;
        timeouts.GetDeviceTryCount = 2;
        timeouts.SyncTimeOut = 1000;
        SetTimeOutParams(timeouts);
        SDK_Initialize(0);
        sim::TSimScaleConfig config;
        config.Address = "127." + std::to_string(Network) + ".0." + std::to_string(1 + ::getpid() % 250);
        config.ListenBroadcast = false;
        Scale = &Simulator.AddScale(config);
        Address = config.Address;
    }
    sim::TSimulator Simulator;
    sim::TSimScale* Scale = nullptr;
    std::string Address;
};

}  // namespace scalink::bench
