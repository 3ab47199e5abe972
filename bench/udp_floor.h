// What the transfer benchmarks share: the library set up for quick task starts against one emulated
// scale, a download through SDK_ExecTask timed by its reports, the floor of the protocol on this
// machine (a bare UDP stop-and-wait loop over one connected socket that sends each packet to the
// scale and waits for its answer), and the median of the rounds.
#pragma once

#include "protocol/timeout_params.h"
#include "support/my_types.h"
#include "tools/scalesim/simulator.h"

#include <scalink/scalink.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace scalink::bench {

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct TaskRound {
    double Transfer;  // start report to final report
    double Whole;     // SDK_ExecTask call to final report (identity and clock requests included)
};

// A download of File to the scale at Addr; std::runtime_error unless it ends with code 0.
inline TaskRound TimeDownload(uint32_t Addr, int32_t DataType, const std::filesystem::path& File)
{
    using Clock = std::chrono::steady_clock;
    struct Timing {
        std::mutex Lock;
        Clock::time_point Start{};
        Clock::time_point End{};
        uint32_t FinalCode = 1;

        static void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t, void* userData)
        {
            auto* self = static_cast<Timing*>(userData);
            std::lock_guard guard(self->Lock);
            if (code == SDK_PROGRESS && index == 0) self->Start = Clock::now();
            if (code != SDK_PROGRESS) {
                self->End = Clock::now();
                self->FinalCode = code;
            }
        }
    } timing;
    const Clock::time_point called = Clock::now();
    const SDK_TASK task =
        SDK_ExecTask(Addr, ptDown, DataType, File.u16string().c_str(), &Timing::OnProgress, &timing);
    if (task == SDK_NO_TASK) throw std::runtime_error("the emulated scale did not answer");
    SDK_WaitForTask(task);
    std::lock_guard guard(timing.Lock);
    if (timing.FinalCode != SDK_OK)
        throw std::runtime_error("download failed: " + std::string(SDK_CodeText(timing.FinalCode)));
    return TaskRound{Seconds(timing.End - timing.Start), Seconds(timing.End - called)};
}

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

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace scalink::bench
