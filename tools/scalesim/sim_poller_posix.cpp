/*
 * Implements the poller on Linux with epoll. One epoll instance watches the sockets together with
 * an eventfd that Wake writes to, so that a blocked wait returns. Wait takes up to 64 events at a
 * time, empties the eventfd when it shows up, and hands back every other ready descriptor.
 * Timeouts go through epoll_pwait2 to the nanosecond, or through epoll_wait in milliseconds when
 * the kernel lacks it.
 */
#include "tools/scalesim/sim_poller.h"

#include "protocol/socket_fd.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace scalink::sim {

namespace {

// epoll keeps the ready sockets beyond this count for the next wait.
constexpr int kEventsPerWait = 64;

[[noreturn]] void Fail(const std::string& what)
{
    // The system's error text follows what directly, so Fail("") gives just "event loop: " and
    // that text.
    throw std::runtime_error("event loop: " + what + std::strerror(errno));
}

}  // namespace

struct TSimPoller::TImpl {
    TSocketFd Epoll{::epoll_create1(EPOLL_CLOEXEC)};
    TSocketFd Wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    epoll_event Events[kEventsPerWait];

    int Wait(std::optional<TDuration> timeout)
    {
        if (!timeout) return ::epoll_wait(Epoll.Get(), Events, kEventsPerWait, -1);
        // A deadline already passed becomes zero, so the wait only polls.
        const TDuration left = std::max(*timeout, TDuration::zero());
        // To the microsecond: delays of a few milliseconds are what the emulator's faults ask for,
        // and a wait rounded to whole milliseconds would stretch each by up to one.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        // For example, 2.5 ms becomes {0 s, 2500000 ns}.
        const timespec limit{static_cast<time_t>(seconds.count()),
                             static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        const int n = ::epoll_pwait2(Epoll.Get(), Events, kEventsPerWait, &limit, nullptr);
        if (n >= 0 || errno != ENOSYS) return n;
        // A kernel before 5.11: whole milliseconds, rounded up so that no timer is woken for early.
        return ::epoll_wait(Epoll.Get(), Events, kEventsPerWait,
                            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
};

TSimPoller::TSimPoller() : impl_(std::make_unique<TImpl>())
{
    if (!impl_->Epoll.Valid() || !impl_->Wake.Valid()) Fail("");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = impl_->Wake.Get();
    if (::epoll_ctl(impl_->Epoll.Get(), EPOLL_CTL_ADD, impl_->Wake.Get(), &event) < 0) Fail("");
}

TSimPoller::~TSimPoller() = default;

void TSimPoller::Add(intptr_t handle, bool edge)
{
    epoll_event event{};
    event.events = EPOLLIN | (edge ? EPOLLET : 0u);
    event.data.fd = static_cast<int>(handle);
    if (::epoll_ctl(impl_->Epoll.Get(), EPOLL_CTL_ADD, static_cast<int>(handle), &event) < 0)
        Fail("cannot watch a socket: ");
}

void TSimPoller::Remove(intptr_t handle)
{
    ::epoll_ctl(impl_->Epoll.Get(), EPOLL_CTL_DEL, static_cast<int>(handle), nullptr);
}

bool TSimPoller::Wait(std::optional<TDuration> timeout, std::vector<intptr_t>& ready)
{
    ready.clear();
    const int n = impl_->Wait(timeout);
    // An interrupted wait reports success with nothing ready, so the caller simply waits again;
    // any other failure is final.
    if (n < 0) return errno == EINTR;
    for (int i = 0; i < n; ++i) {
        const int fd = impl_->Events[i].data.fd;
        if (fd == impl_->Wake.Get()) {
            uint64_t count;
            // The read sets the counter back to zero, so several Wake calls end one wait, and the
            // eventfd is not reported again.
            [[maybe_unused]] auto r = ::read(fd, &count, sizeof count);
            continue;
        }
        ready.push_back(fd);
    }
    return true;
}

void TSimPoller::Wake()
{
    const uint64_t one = 1;
    // Writes add to the counter, so the eventfd stays readable until the next Wait reads it.
    [[maybe_unused]] auto n = ::write(impl_->Wake.Get(), &one, sizeof one);
}

}  // namespace scalink::sim
