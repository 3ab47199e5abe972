#include "tools/scalesim/sim_poller.h"

// Winsock first: the others build on it.
#include <winsock2.h>

#include <timeapi.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace scalink::sim {

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error("event loop: " + what + "Winsock error " + std::to_string(WSAGetLastError()));
}

}  // namespace

// WSAPoll has no wake-up handle of its own: a UDP socket connected to itself is one, a datagram to it
// ends the wait. Edge-triggered watching does not exist; every watch is level-triggered.
struct TSimPoller::TImpl {
    bool Started = false;
    SOCKET Wake = INVALID_SOCKET;
    std::vector<WSAPOLLFD> Fds;  // the wake-up socket first

    ~TImpl()
    {
        if (Wake != INVALID_SOCKET) closesocket(Wake);
        if (Started) {
            timeEndPeriod(1);
            WSACleanup();
        }
    }
};

TSimPoller::TSimPoller() : impl_(std::make_unique<TImpl>())
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("event loop: Winsock does not start");
    impl_->Started = true;
    // Waits end on the system's timer tick, 15.6 ms unless a program asks for 1 ms; the emulator's
    // delays are a few milliseconds.
    timeBeginPeriod(1);
    SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) Fail("");
    impl_->Wake = s;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    u_long on = 1;
    if (bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ioctlsocket(s, FIONBIO, &on) != 0)
        Fail("no wake-up socket: ");
    impl_->Fds.push_back(WSAPOLLFD{s, POLLRDNORM, 0});
}

TSimPoller::~TSimPoller() = default;

void TSimPoller::Add(intptr_t handle, bool)
{
    impl_->Fds.push_back(WSAPOLLFD{static_cast<SOCKET>(handle), POLLRDNORM, 0});
}

void TSimPoller::Remove(intptr_t handle)
{
    auto& fds = impl_->Fds;
    fds.erase(std::remove_if(fds.begin() + 1, fds.end(),
                             [handle](const WSAPOLLFD& fd) { return fd.fd == static_cast<SOCKET>(handle); }),
              fds.end());
}

bool TSimPoller::Wait(std::optional<TDuration> timeout, std::vector<intptr_t>& ready)
{
    ready.clear();
    // Whole milliseconds, rounded up so that no timer is woken for early.
    const int ms = timeout ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                  std::max(*timeout, TDuration::zero()))
                                                  .count())
                           : -1;
    auto& fds = impl_->Fds;
    const int n = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), ms);
    if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEINTR;
    if (fds[0].revents != 0) {
        char drain[16];
        while (recv(impl_->Wake, drain, sizeof drain, 0) > 0) {
        }
    }
    for (size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents != 0) ready.push_back(static_cast<intptr_t>(fds[i].fd));
    return true;
}

void TSimPoller::Wake()
{
    const char one = 1;
    send(impl_->Wake, &one, 1, 0);
}

}  // namespace scalink::sim
