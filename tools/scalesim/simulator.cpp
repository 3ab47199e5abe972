/*
 * Runs many emulated scales in one process and relays datagrams sent to a section address to each
 * scale of that section. Scales get the shared loops in turn, or a loop of their own when none are
 * shared. The relay runs on a separate loop that the first served section creates. lock_ guards
 * scales_, sections_, relay_ and stopping_. Stop joins the relay before stopping the scales.
 */
#include "tools/scalesim/simulator.h"

#include "support/ip_address.h"

#include <stdexcept>

namespace scalink::sim {

TSimulator::TSimulator(TSimLog log, unsigned sharedLoops) : log_(std::move(log))
{
    for (unsigned i = 0; i < sharedLoops; ++i) loops_.push_back(std::make_shared<TSimLoop>());
}

TSimulator::~TSimulator() { Stop(); }

TSimScale& TSimulator::AddScale(TSimScaleConfig config)
{
    std::shared_ptr<TSimLoop> loop;
    {
        std::lock_guard guard(lock_);
        // Round robin by count: with 4 shared loops, the fifth scale (scales_.size() == 4) gets
        // loop 0.
        if (!loops_.empty()) loop = loops_[scales_.size() % loops_.size()];
    }
    // Built outside the lock, so a constructor that throws (address or ports taken) leaves scales_
    // unchanged.
    auto scale = std::make_unique<TSimScale>(std::move(config), log_, std::move(loop));
    std::lock_guard guard(lock_);
    scales_.push_back(std::move(scale));
    return *scales_.back();
}

bool TSimulator::ServeSection(const std::string& sectionAddress, uint16_t port)
{
    const uint32_t addr = TextToAddr(sectionAddress);
    // An address of 0 is refused.
    if (addr == 0) return false;
    // Not shared: the bind doubles as the claim on this section against other processes.
    auto section = std::make_unique<TSection>(TSection{addr & 0xFFFFFF00u, TNetSocket::BindUdp({addr, port}, false)});
    if (!section->Socket.Valid()) return false;

    std::lock_guard guard(lock_);
    // Once Stop has begun, no relay loop is created again and the newly bound section is not kept.
    if (stopping_) return false;
    if (!relay_) relay_ = std::make_unique<TSimLoop>();
    // This raw pointer stays valid for the lambdas because sections_ holds unique_ptrs and never
    // removes an entry.
    TSection* served = section.get();
    sections_.push_back(std::move(section));
    // Posted, not waited for: the relay may be waiting for this lock. What arrives meanwhile waits
    // in the socket, which is bound already.
    TSimLoop* loop = relay_.get();
    loop->Post(this, [this, loop, served] {
        try {
            loop->Watch(served->Socket.Handle(), this, [this, served] { Relay(served->Socket, served->Network); },
                          false);
        } catch (const std::exception& e) {
            // A failed watch is only logged: ServeSection has already returned true.
            if (log_) log_(std::string("section relay: ") + e.what());
        }
    });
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
    std::unique_ptr<TSimLoop> relay;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        relay = std::move(relay_);
    }
    // Joined outside the lock: a relayed datagram in progress takes it.
    relay.reset();
    std::lock_guard guard(lock_);
    // Scales are stopped only after the relay is gone, so no datagram is injected into a stopping
    // scale.
    for (auto& scale : scales_) scale->Stop();
}

void TSimulator::Relay(TNetSocket& section, uint32_t network)
{
    // 65536 bytes holds any UDP datagram; the frame is then cut to the bytes received.
    TMyBytes frame(65536);
    TNetEndpoint peer;
    const TNetResult got = section.ReceiveFrom(frame.data(), frame.size(), peer);
    // A failed receive is dropped without a log.
    if (!got.Ok()) return;
    frame.resize(got.Bytes);
    std::lock_guard guard(lock_);
    for (auto& scale : scales_)
        if ((scale->Addr() & 0xFFFFFF00u) == network) scale->Inject(frame, peer);
}

}  // namespace scalink::sim
