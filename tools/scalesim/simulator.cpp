#include "tools/scalesim/simulator.h"

#include "support/ip_address.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace scalink::sim {

TSimulator::TSimulator(TSimLog log, unsigned sharedLoops)
    : log_(std::move(log)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!wake_.Valid()) throw std::runtime_error("eventfd failed");
    for (unsigned i = 0; i < sharedLoops; ++i) loops_.push_back(std::make_shared<TSimLoop>());
}

TSimulator::~TSimulator() { Stop(); }

TSimScale& TSimulator::AddScale(TSimScaleConfig config)
{
    std::shared_ptr<TSimLoop> loop;
    {
        std::lock_guard guard(lock_);
        if (!loops_.empty()) loop = loops_[scales_.size() % loops_.size()];
    }
    auto scale = std::make_unique<TSimScale>(std::move(config), log_, std::move(loop));
    std::lock_guard guard(lock_);
    scales_.push_back(std::move(scale));
    return *scales_.back();
}

bool TSimulator::ServeSection(const std::string& sectionAddress, uint16_t port)
{
    const auto addr = MakeSockAddr(sectionAddress, port);
    if (!addr) return false;
    TSocketFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // No SO_REUSEADDR: the bind doubles as the claim on this section against other processes.
    if (!fd.Valid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) < 0) return false;

    std::lock_guard guard(lock_);
    sections_.push_back(TSection{ntohl(addr->sin_addr.s_addr) & 0xFFFFFF00u, std::move(fd)});
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_.Get(), &one, sizeof one);
    if (!relay_.joinable()) relay_ = std::thread([this] { RunRelay(); });
    return true;
}

size_t TSimulator::Count() const
{
    std::lock_guard guard(lock_);
    return scales_.size();
}

TSimScale& TSimulator::Scale(size_t index) const
{
    std::lock_guard guard(lock_);
    return *scales_.at(index);
}

void TSimulator::Stop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_.Get(), &one, sizeof one);
    if (relay_.joinable()) relay_.join();
    std::lock_guard guard(lock_);
    for (auto& scale : scales_) scale->Stop();
}

void TSimulator::RunRelay()
{
    while (true) {
        std::vector<pollfd> fds{{wake_.Get(), POLLIN, 0}};
        {
            std::lock_guard guard(lock_);
            if (stopping_) return;
            for (const TSection& s : sections_) fds.push_back({s.Fd.Get(), POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        if (fds[0].revents) {
            uint64_t count;
            [[maybe_unused]] auto n = ::read(wake_.Get(), &count, sizeof count);
        }
        std::lock_guard guard(lock_);
        if (stopping_) return;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            TMyBytes frame(65536);
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            const ssize_t got = ::recvfrom(fds[i].fd, frame.data(), frame.size(), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&peer), &len);
            if (got < 0) continue;
            frame.resize(static_cast<size_t>(got));
            const uint32_t network = sections_[i - 1].Network;
            for (auto& scale : scales_)
                if ((scale->Addr() & 0xFFFFFF00u) == network) scale->Inject(frame, peer);
        }
    }
}

}  // namespace scalink::sim
