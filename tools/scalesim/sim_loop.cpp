#include "tools/scalesim/sim_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>

namespace scalink::sim {

namespace {

constexpr int kEventsPerWait = 64;

}  // namespace

TSimLoop::TSimLoop()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!epoll_.Valid() || !wake_.Valid()) throw std::runtime_error(std::string("event loop: ") + std::strerror(errno));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_.Get();
    if (::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, wake_.Get(), &event) < 0)
        throw std::runtime_error(std::string("event loop: ") + std::strerror(errno));
    thread_ = std::thread([this] { Run(); });
}

TSimLoop::~TSimLoop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    Wake();
    thread_.join();
}

void TSimLoop::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_.Get(), &one, sizeof one);
}

void TSimLoop::Call(const TCallback& fn)
{
    if (InLoop()) {
        fn();
        return;
    }
    std::promise<void> done;
    Post(nullptr, [&] {
        fn();
        done.set_value();
    });
    done.get_future().wait();
}

void TSimLoop::Post(const void* owner, TCallback fn)
{
    {
        std::lock_guard guard(lock_);
        posted_.push_back(TOwned{owner, std::move(fn)});
    }
    Wake();
}

void TSimLoop::Watch(int fd, const void* owner, TCallback onReadable, bool edge)
{
    epoll_event event{};
    event.events = EPOLLIN | (edge ? EPOLLET : 0u);
    event.data.fd = fd;
    if (::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd, &event) < 0)
        throw std::runtime_error(std::string("event loop: cannot watch a socket: ") + std::strerror(errno));
    watches_[fd] = TOwned{owner, std::move(onReadable)};
}

void TSimLoop::Unwatch(int fd)
{
    if (watches_.erase(fd) == 0) return;
    ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, fd, nullptr);
}

void TSimLoop::After(int ms, const void* owner, TCallback fn)
{
    timers_.push_back(TTimer{TClock::now() + std::chrono::milliseconds(ms), timersMade_++, TOwned{owner, std::move(fn)}});
    std::push_heap(timers_.begin(), timers_.end(), Later);
}

void TSimLoop::Forget(const void* owner)
{
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->second.Owner == owner) {
            ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, it->first, nullptr);
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    if (std::erase_if(timers_, [owner](const TTimer& timer) { return timer.Callback.Owner == owner; }) > 0)
        std::make_heap(timers_.begin(), timers_.end(), Later);
    std::lock_guard guard(lock_);
    std::erase_if(posted_, [owner](const TOwned& p) { return p.Owner == owner; });
}

void TSimLoop::RunPosted()
{
    // One at a time, so that a callback that makes another owner Forget its posts is obeyed at once.
    while (true) {
        TOwned next;
        {
            std::lock_guard guard(lock_);
            if (posted_.empty()) return;
            next = std::move(posted_.front());
            posted_.pop_front();
        }
        next.Fn();
    }
}

void TSimLoop::RunDueTimers()
{
    const TClock::time_point now = TClock::now();
    while (!timers_.empty() && timers_.front().Due <= now) {
        std::pop_heap(timers_.begin(), timers_.end(), Later);
        TCallback fn = std::move(timers_.back().Callback.Fn);
        timers_.pop_back();
        fn();
    }
}

int TSimLoop::WaitForEvents(epoll_event* events, int count)
{
    if (timers_.empty()) return ::epoll_wait(epoll_.Get(), events, count, -1);
    const auto left = std::max(timers_.front().Due - TClock::now(), TClock::duration::zero());
    // To the microsecond: delays of a few milliseconds are what the emulator's faults ask for, and
    // a wait rounded to whole milliseconds would stretch each by up to one.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
    const int n = ::epoll_pwait2(epoll_.Get(), events, count, &timeout, nullptr);
    if (n >= 0 || errno != ENOSYS) return n;
    // A kernel before 5.11: whole milliseconds, rounded up so that no timer is woken for early.
    return ::epoll_wait(epoll_.Get(), events, count,
                        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

void TSimLoop::Run()
{
    epoll_event events[kEventsPerWait];
    while (true) {
        RunPosted();
        {
            std::lock_guard guard(lock_);
            if (stopping_ && posted_.empty()) return;
        }
        RunDueTimers();
        const int n = WaitForEvents(events, kEventsPerWait);
        if (n < 0 && errno != EINTR) return;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wake_.Get()) {
                uint64_t count;
                [[maybe_unused]] auto r = ::read(fd, &count, sizeof count);
                continue;
            }
            // An earlier callback of this batch may have dropped the watch; a copy of the callback
            // survives the watch being dropped by the callback itself.
            const auto it = watches_.find(fd);
            if (it == watches_.end()) continue;
            TCallback onReadable = it->second.Fn;
            onReadable();
        }
    }
}

}  // namespace scalink::sim
