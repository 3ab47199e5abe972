#include "tools/scalesim/sim_scale.h"

#include "support/ip_address.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace scalink::sim {

namespace {

constexpr size_t kMaxDatagram = 65536;
constexpr size_t kMaxPendingTcp = 1 << 20;  // a peer that sends garbage without end is dropped
// Datagrams kept while a request is in a delay; more are dropped, as a full socket buffer would.
constexpr size_t kMaxInbox = 4096;
constexpr int kTcpBacklog = 16;
// How long an answer on TCP may wait for room before the connection is given up: a peer that stops
// reading must not hold the scale (and every scale sharing its loop) for ever.
constexpr int kTcpSendWaitMs = 5000;

std::string PeerText(const TNetEndpoint& peer) { return AddrToText8(peer.Addr) + ":" + std::to_string(peer.Port); }

TNetEndpoint Endpoint(const std::string& address, uint16_t port)
{
    const uint32_t addr = TextToAddr(address);
    if (addr == 0) throw std::runtime_error("not an IPv4 address: " + address);
    return TNetEndpoint{addr, port};
}

[[noreturn]] void BindFailed(const std::string& address, uint16_t port)
{
    throw std::runtime_error("cannot bind " + address + ":" + std::to_string(port) + ": " + NetLastErrorText());
}

TNetSocket BindUdp(const std::string& address, uint16_t port, bool shared)
{
    TNetSocket socket = TNetSocket::BindUdp(Endpoint(address, port), shared);
    if (!socket.Valid()) BindFailed(address, port);
    return socket;
}

std::string Hex(const TMyBytes& bytes, size_t max)
{
    std::string text;
    char buf[4];
    for (size_t i = 0; i < bytes.size() && i < max; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (!text.empty()) text += ' ';
        text += buf;
    }
    if (bytes.size() > max) text += " ...";
    return text;
}

std::string Describe(const TMyBytes& frame)
{
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame);
    char buf[120];
    std::snprintf(buf, sizeof buf, "CMD 0x%04X Param %u PackageNO %u DataLen %u, %zu bytes", head.CMD, head.Param,
                  head.PackageNO, head.DataLen, frame.size());
    return buf;
}

}  // namespace

std::string ViaText(TSimVia via)
{
    switch (via) {
    case TSimVia::Udp: return "udp";
    case TSimVia::Broadcast: return "broadcast";
    case TSimVia::Section: return "section";
    case TSimVia::Tcp: return "tcp";
    }
    return "?";
}

TSimScale::TSimScale(TSimScaleConfig config, TSimLog log, std::shared_ptr<TSimLoop> loop)
    : config_(std::move(config)), log_(std::move(log)), loop_(loop ? std::move(loop) : std::make_shared<TSimLoop>())
{
    addr_ = TextToAddr(config_.Address);
    if (addr_ == 0) throw std::runtime_error("not an IPv4 address: " + config_.Address);
    udp_ = BindUdp(config_.Address, config_.UdpPort, false);
    // Non-blocking: connections are accepted until none is left, and an accept never blocks the loop.
    listener_ = TNetSocket::ListenTcp(TNetEndpoint{addr_, config_.TcpPort}, kTcpBacklog);
    if (!listener_.Valid()) BindFailed(config_.Address, config_.TcpPort);
    if (config_.ListenBroadcast) {
        // Every socket bound to the broadcast address as shared gets its own copy, so scales in any
        // number of processes all hear a search sent there.
        try {
            broadcast_ = BindUdp("127.255.255.255", config_.UdpPort, true);
        } catch (const std::exception& e) {
            Log(std::string("no broadcast listening: ") + e.what());
        }
    }
    deviceNumber_ = GetDeviceNumber(BuildDeviceInfo(config_.Identity, addr_, config_.UdpPort).ADeviceNo);
    datagram_.resize(kMaxDatagram);
    TSimHandlerTable::Global().Freeze();
    StartWatching();
}

TSimScale::~TSimScale() { Stop(); }

void TSimScale::StartWatching()
{
    std::exception_ptr failed;
    loop_->Call([&] {
        try {
            // Datagrams one per wake-up (level-triggered): a stop-and-wait peer has one waiting at a
            // time, and the read that would find the socket empty is saved on every request.
            loop_->Watch(udp_.Handle(), this, [this] { ReadDatagram(udp_, TSimVia::Udp); }, false);
            loop_->Watch(listener_.Handle(), this, [this] { Accept(); });
            if (broadcast_.Valid())
                loop_->Watch(broadcast_.Handle(), this, [this] { ReadDatagram(broadcast_, TSimVia::Broadcast); },
                             false);
        } catch (...) {
            loop_->Forget(this);
            failed = std::current_exception();
        }
    });
    if (failed) std::rethrow_exception(failed);
}

void TSimScale::Stop()
{
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        stopping_ = true;
    }
    changed_.notify_all();
    // Once forgotten, the loop calls nothing of this scale again: no watch, no timer, no injection.
    loop_->Call([this] {
        loop_->Forget(this);
        connections_.clear();
    });
}

TSimIdentity TSimScale::Identity() const
{
    std::lock_guard guard(lock_);
    return config_.Identity;
}

void TSimScale::SetIdentity(const TSimIdentity& identity)
{
    std::lock_guard guard(lock_);
    config_.Identity = identity;
    deviceNumber_ = GetDeviceNumber(BuildDeviceInfo(identity, addr_, config_.UdpPort).ADeviceNo);
}

TSimScale::TBoard TSimScale::Board() const
{
    std::lock_guard guard(lock_);
    return {config_.Identity.BoardType, config_.Identity.Version};
}

TSDKSttpDeviceInfo TSimScale::DeviceInfo() const { return BuildDeviceInfo(Identity(), addr_, config_.UdpPort); }

int32_t TSimScale::DeviceNumber() const { return deviceNumber_; }

void TSimScale::SetHandler(uint16_t cmd, TSimHandler handler)
{
    std::lock_guard guard(lock_);
    if (handler)
        overrides_[cmd] = std::move(handler);
    else
        overrides_.erase(cmd);
    hasOverrides_ = !overrides_.empty();
}

TMyBytes TSimScale::Reply(const TSimRequest& request, uint16_t cmd, const TMyBytes& data) const
{
    return TSttpProtocol::Package(kSttpSign, DeviceNumber(), cmd, request.Head.Param, request.Head.PackageNO, data);
}

TMyBytes TSimScale::Error(const TSimRequest& request, uint8_t reason) const
{
    return Reply(request, kCmdError, TMyBytes{reason});
}

std::vector<TSimReceivedFrame> TSimScale::Received() const
{
    std::lock_guard guard(lock_);
    return received_;
}

void TSimScale::ClearReceived()
{
    std::lock_guard guard(lock_);
    received_.clear();
}

bool TSimScale::WaitForReceived(size_t count, int timeoutMs) const
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

void TSimScale::Inject(TMyBytes frame, const TNetEndpoint& peer)
{
    // Posted under the lock that Stop takes first, so a post is either refused or forgotten by Stop.
    std::lock_guard guard(lock_);
    if (stopping_) return;
    injected_.push_back(TInjected{std::move(frame), peer});
    loop_->Post(this, [this] { HandleInjected(); });
}

void TSimScale::HandleInjected()
{
    while (!busy_) {
        TInjected request;
        {
            std::lock_guard guard(lock_);
            if (injected_.empty()) return;
            request = std::move(injected_.front());
            injected_.pop_front();
        }
        Process(request.Frame.data(), request.Frame.size(), TSimVia::Section, request.Peer, nullptr);
    }
}

void TSimScale::Log(const std::string& line) const
{
    if (!log_) return;
    std::string text = "[";
    text += Label(':');
    text += "] ";
    text += line;
    log_(text);
}

std::string TSimScale::Label(char separator) const
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "x" + std::string.
    std::string label = config_.Address;
    if (config_.UdpPort != 7001) {
        label += separator;
        label += std::to_string(config_.UdpPort);
    }
    return label;
}

void TSimScale::ReadDatagram(TNetSocket& socket, TSimVia via)
{
    TNetEndpoint peer;
    const TNetResult got = socket.ReceiveFrom(datagram_.data(), datagram_.size(), peer);
    if (!got.Ok()) return;
    const size_t n = got.Bytes;
    if (!busy_ && inbox_.empty()) {
        Process(datagram_.data(), n, via, peer, nullptr);
        return;
    }
    if (inbox_.size() >= kMaxInbox) {
        Log("inbox full: datagram dropped");
        return;
    }
    inbox_.push_back(TInbound{TMyBytes(datagram_.begin(), datagram_.begin() + static_cast<long>(n)), via, peer});
    HandleInbox();
}

void TSimScale::HandleInbox()
{
    while (!busy_ && !inbox_.empty()) {
        TInbound next = std::move(inbox_.front());
        inbox_.pop_front();
        Process(next.Frame.data(), next.Frame.size(), next.Via, next.Peer, nullptr);
    }
}

void TSimScale::Accept()
{
    while (true) {
        auto conn = std::make_shared<TConnection>();
        conn->Socket = listener_.Accept(conn->Peer, kTcpSendWaitMs);
        if (!conn->Socket.Valid()) return;
        Log("tcp connection from " + PeerText(conn->Peer));
        const intptr_t handle = conn->Socket.Handle();
        connections_[handle] = conn;
        loop_->Watch(handle, this, [this, handle] { ReadConnection(handle); });
    }
}

void TSimScale::CloseConnection(intptr_t handle)
{
    loop_->Unwatch(handle);
    // A request of this connection still in a delay keeps its TConnection (and socket) until it ends.
    connections_.erase(handle);
}

void TSimScale::ReadConnection(intptr_t handle)
{
    const auto it = connections_.find(handle);
    if (it == connections_.end()) return;
    const std::shared_ptr<TConnection> conn = it->second;
    uint8_t chunk[8192];
    while (true) {
        const TNetResult got = conn->Socket.Receive(chunk, sizeof chunk);
        if (got.Error == TNetError::Interrupted) continue;
        if (got.Error == TNetError::WouldBlock) break;
        if (!got.Ok() || got.Bytes == 0) {
            CloseConnection(handle);
            return;
        }
        conn->Buffer.insert(conn->Buffer.end(), chunk, chunk + got.Bytes);
        HandleBuffered(conn);
        if (conn->Buffer.size() > kMaxPendingTcp) {
            CloseConnection(handle);
            return;
        }
    }
}

void TSimScale::HandleBuffered(const std::shared_ptr<TConnection>& conn)
{
    // The stream is cut into packets by their headers, as the library does.
    while (!busy_ && conn->Buffer.size() >= kSttpHeaderSize) {
        const size_t dataLen = (size_t{conn->Buffer[11]} << 8) | conn->Buffer[12];
        const size_t total = kSttpHeaderSize + (dataLen > 0 ? dataLen + 2 : 0);
        if (conn->Buffer.size() < total) break;
        const TMyBytes frame(conn->Buffer.begin(), conn->Buffer.begin() + static_cast<long>(total));
        conn->Buffer.erase(conn->Buffer.begin(), conn->Buffer.begin() + static_cast<long>(total));
        Process(frame.data(), frame.size(), TSimVia::Tcp, conn->Peer, conn);
    }
}

void TSimScale::Hold() { busy_ = true; }

void TSimScale::Release()
{
    if (!busy_) return;
    busy_ = false;
    // What waited meanwhile, in the order a thread reading its sockets would have taken it.
    HandleInjected();
    HandleInbox();
    // Handling a packet never opens or closes a connection, so the map can be walked as it is.
    for (const auto& [handle, conn] : connections_) HandleBuffered(conn);
}

TSimScale::TJobPtr TSimScale::NextJob()
{
    if (!job_ || job_.use_count() > 1) {
        job_ = std::make_shared<TJob>();
        return job_;
    }
    TJob& job = *job_;
    job.Conn.reset();
    job.Duplicated = false;
    job.Answers.clear();
    job.Next = 0;
    return job_;
}

void TSimScale::Process(const uint8_t* frame, size_t size, TSimVia via, const TNetEndpoint& peer,
                        std::shared_ptr<TConnection> conn)
{
    if (config_.RecordReceived) {
        {
            std::lock_guard guard(lock_);
            received_.push_back(TSimReceivedFrame{TMyBytes(frame, frame + size), via, AddrToText8(peer.Addr), peer.Port});
        }
        changed_.notify_all();
    }
    const TJobPtr job = NextJob();
    job->Frame.assign(frame, frame + size);
    if (Logging()) {
        Log(ViaText(via) + " from " + PeerText(peer) + ": " + Describe(job->Frame) + " [" + Hex(job->Frame, 24) + "]");
    }
    job->Via = via;
    job->Peer = peer;
    job->Conn = std::move(conn);
    job->Request.Head = TSttpProtocol::GetHeadInfo(job->Frame);
    const auto outcome =
        faults_.Apply(TSimFaultSide::Request, job->Request.Head.CMD, job->Request.Head.Param, job->Frame);
    job->Duplicated = outcome.Duplicated;
    if (outcome.Dropped) {
        Log("fault: request dropped");
        return;
    }
    if (outcome.RefuseWith) {
        job->Request.Frame = job->Frame;
        job->Answers.push_back(Error(job->Request, *outcome.RefuseWith));
        Log("fault: refused with reason " + std::to_string(*outcome.RefuseWith));
    }
    if (outcome.DelayMs > 0) {
        Hold();
        delayed_ = job;
        // The callback holds only the scale: no allocation for it.
        loop_->After(outcome.DelayMs, this, [this] {
            const TJobPtr delayed = std::move(delayed_);
            Handle(delayed);
        });
        return;
    }
    Handle(job);
}

void TSimScale::Handle(const TJobPtr& job)
{
    // A refusal of the fault layer is the whole answer.
    if (job->Answers.empty()) {
        if (!TSttpProtocol::CheckPackage(job->Frame)) {
            Log("ignored: not a valid Sttp frame");
            Release();
            return;
        }
        TSimRequest& request = job->Request;
        // Read again: the fault layer may have changed the frame since Process read its header. The
        // request's buffers are those of the previous request, reused.
        request.Head = TSttpProtocol::GetHeadInfo(job->Frame);
        if (job->Frame.size() > kSttpHeaderSize + 2) {
            request.Data.assign(job->Frame.begin() + kSttpHeaderSize, job->Frame.end() - 2);
        } else {
            request.Data.clear();
        }
        request.Frame.swap(job->Frame);
        request.Tcp = job->Via == TSimVia::Tcp;
        const uint32_t peerAddr = job->Peer.Addr;
        if (peerText_.empty() || peerAddr != peerTextAddr_) {
            peerText_ = AddrToText8(peerAddr);
            peerTextAddr_ = peerAddr;
        }
        request.PeerAddr = peerText_;
        request.PeerPort = job->Peer.Port;

        // A test's override of this scale first; the shared table, frozen, needs no lock.
        TSimHandler override;
        if (hasOverrides_) {
            std::lock_guard guard(lock_);
            const auto it = overrides_.find(request.Head.CMD);
            if (it != overrides_.end()) override = it->second;
        }
        const TSimHandler* handler = override ? &override : TSimHandlerTable::Global().Find(request.Head.CMD);
        if (!handler || !*handler) {
            Log("no handler for this command: no answer");
            Release();
            return;
        }
        // A duplicated request is handled twice, as a scale that got it twice would.
        for (int round = 0; round < (job->Duplicated ? 2 : 1); ++round) {
            try {
                std::vector<TMyBytes> more = (*handler)(*this, request);
                for (TMyBytes& answer : more) job->Answers.push_back(std::move(answer));
            } catch (const std::exception& e) {
                Log(std::string("handler failed: ") + e.what());
                Release();
                return;
            }
        }
    }
    SendAnswers(job);
}

void TSimScale::SendAnswers(const TJobPtr& job)
{
    while (job->Next < job->Answers.size()) {
        TMyBytes& answer = job->Answers[job->Next++];
        const auto sent = faults_.Apply(TSimFaultSide::Answer, job->Request.Head.CMD, job->Request.Head.Param, answer);
        if (sent.Dropped) {
            Log("fault: answer dropped");
            continue;
        }
        if (sent.DelayMs > 0) {
            Hold();
            delayed_ = job;
            delayedTwice_ = sent.Duplicated;
            // The callback holds only the scale: the job and its answer wait in delayed_.
            loop_->After(sent.DelayMs, this, [this] {
                const TJobPtr delayed = std::move(delayed_);
                const TMyBytes& late = delayed->Answers[delayed->Next - 1];
                SendAnswer(late, delayed->Peer, delayed->Conn.get());
                if (delayedTwice_) SendAnswer(late, delayed->Peer, delayed->Conn.get());
                SendAnswers(delayed);
            });
            return;
        }
        SendAnswer(answer, job->Peer, job->Conn.get());
        if (sent.Duplicated) SendAnswer(answer, job->Peer, job->Conn.get());
    }
    Release();
}

void TSimScale::SendAnswer(const TMyBytes& answer, const TNetEndpoint& peer, TConnection* conn)
{
    if (Logging()) Log("answer: " + Describe(answer));
    if (conn) {
        // A stream that failed stays so: its reader sees the connection end.
        if (!conn->Socket.Send(answer.data(), answer.size()).Ok()) Log("tcp answer not sent: connection lost");
        return;
    }
    udp_.SendTo(answer.data(), answer.size(), peer);
}

}  // namespace scalink::sim
