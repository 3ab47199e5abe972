#include "tools/scalesim/sim_scale.h"

#include "support/ip_address.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace scalink::sim {

namespace {

constexpr size_t kMaxDatagram = 65536;
constexpr size_t kMaxPendingTcp = 1 << 20;  // a peer that sends garbage without end is dropped

std::string PeerText(const sockaddr_in& peer)
{
    return AddrToText8(ntohl(peer.sin_addr.s_addr)) + ":" + std::to_string(ntohs(peer.sin_port));
}

TSocketFd BindSocket(int type, const std::string& address, uint16_t port, bool reuse)
{
    const auto addr = MakeSockAddr(address, port);
    if (!addr) throw std::runtime_error("not an IPv4 address: " + address);
    TSocketFd fd(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int on = 1;
    if (reuse) ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) < 0)
        throw std::runtime_error("cannot bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno));
    return fd;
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

TSimScale::TSimScale(TSimScaleConfig config, TSimLog log) : config_(std::move(config)), log_(std::move(log))
{
    addr_ = TextToAddr(config_.Address);
    if (addr_ == 0) throw std::runtime_error("not an IPv4 address: " + config_.Address);
    udp_ = BindSocket(SOCK_DGRAM, config_.Address, config_.UdpPort, false);
    listener_ = BindSocket(SOCK_STREAM, config_.Address, config_.TcpPort, true);
    if (::listen(listener_.Get(), 16) < 0) throw std::runtime_error("listen failed");
    if (config_.ListenBroadcast) {
        // Every socket bound to the broadcast address with SO_REUSEADDR gets its own copy, so scales in
        // any number of processes all hear a search sent there.
        try {
            broadcast_ = BindSocket(SOCK_DGRAM, "127.255.255.255", config_.UdpPort, true);
        } catch (const std::exception& e) {
            Log(std::string("no broadcast listening: ") + e.what());
        }
    }
    deviceNumber_ = GetDeviceNumber(BuildDeviceInfo(config_.Identity, addr_).ADeviceNo);
    datagram_.resize(kMaxDatagram);
    wake_ = TSocketFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_.Valid()) throw std::runtime_error("eventfd failed");
    thread_ = std::thread([this] { Run(); });
}

TSimScale::~TSimScale() { Stop(); }

void TSimScale::Stop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    const uint64_t one = 1;
    if (wake_.Valid()) [[maybe_unused]] auto n = ::write(wake_.Get(), &one, sizeof one);
    if (thread_.joinable()) thread_.join();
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
    deviceNumber_ = GetDeviceNumber(BuildDeviceInfo(identity, addr_).ADeviceNo);
}

TSDKSttpDeviceInfo TSimScale::DeviceInfo() const { return BuildDeviceInfo(Identity(), addr_); }

int32_t TSimScale::DeviceNumber() const { return deviceNumber_; }

void TSimScale::SetHandler(uint16_t cmd, TSimHandler handler)
{
    std::lock_guard guard(lock_);
    if (handler)
        overrides_[cmd] = std::move(handler);
    else
        overrides_.erase(cmd);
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

void TSimScale::Inject(TMyBytes frame, const sockaddr_in& peer)
{
    {
        std::lock_guard guard(lock_);
        injected_.push_back(TInjected{std::move(frame), peer});
    }
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_.Get(), &one, sizeof one);
}

void TSimScale::Log(const std::string& line) const
{
    if (log_) log_("[" + config_.Address + "] " + line);
}

bool TSimScale::Pause(int ms)
{
    std::unique_lock guard(lock_);
    return !changed_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

void TSimScale::Run()
{
    while (true) {
        std::vector<pollfd>& fds = pollFds_;
        fds.assign({{wake_.Get(), POLLIN, 0}, {udp_.Get(), POLLIN, 0}, {listener_.Get(), POLLIN, 0}});
        if (broadcast_.Valid()) fds.push_back({broadcast_.Get(), POLLIN, 0});
        const size_t firstConnection = fds.size();
        for (const TConnection& c : connections_) fds.push_back({c.Fd.Get(), POLLIN, 0});

        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;

        std::deque<TInjected> injected;
        {
            std::lock_guard guard(lock_);
            if (stopping_) break;
            injected.swap(injected_);
        }
        if (fds[0].revents) {
            uint64_t count;
            [[maybe_unused]] auto n = ::read(wake_.Get(), &count, sizeof count);
        }
        for (TInjected& request : injected) Process(std::move(request.Frame), TSimVia::Section, request.Peer, nullptr);
        if (fds[1].revents) ReadDatagram(udp_.Get(), TSimVia::Udp);
        if (broadcast_.Valid() && fds[3].revents) ReadDatagram(broadcast_.Get(), TSimVia::Broadcast);

        // Connections first (their indexes match fds), then new ones.
        std::vector<TConnection> kept;
        for (size_t i = 0; i < connections_.size(); ++i) {
            bool closed = false;
            if (fds[firstConnection + i].revents) ReadConnection(connections_[i], closed);
            if (!closed) kept.push_back(std::move(connections_[i]));
        }
        connections_ = std::move(kept);
        if (fds[2].revents) {
            TConnection conn;
            socklen_t len = sizeof conn.Peer;
            conn.Fd = TSocketFd(::accept4(listener_.Get(), reinterpret_cast<sockaddr*>(&conn.Peer), &len, SOCK_CLOEXEC));
            if (conn.Fd.Valid()) {
                Log("tcp connection from " + PeerText(conn.Peer));
                connections_.push_back(std::move(conn));
            }
        }
    }
}

void TSimScale::ReadDatagram(int fd, TSimVia via)
{
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const ssize_t n =
        ::recvfrom(fd, datagram_.data(), datagram_.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&peer), &len);
    if (n < 0) return;
    Process(TMyBytes(datagram_.begin(), datagram_.begin() + n), via, peer, nullptr);
}

void TSimScale::ReadConnection(TConnection& conn, bool& closed)
{
    uint8_t chunk[8192];
    const ssize_t n = ::recv(conn.Fd.Get(), chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        closed = true;
        return;
    }
    if (n < 0) return;
    conn.Buffer.insert(conn.Buffer.end(), chunk, chunk + n);
    // The stream is cut into packets by their headers, as the library does.
    while (conn.Buffer.size() >= kSttpHeaderSize) {
        const size_t dataLen = (size_t{conn.Buffer[11]} << 8) | conn.Buffer[12];
        const size_t total = kSttpHeaderSize + (dataLen > 0 ? dataLen + 2 : 0);
        if (conn.Buffer.size() < total) break;
        TMyBytes frame(conn.Buffer.begin(), conn.Buffer.begin() + static_cast<long>(total));
        conn.Buffer.erase(conn.Buffer.begin(), conn.Buffer.begin() + static_cast<long>(total));
        Process(std::move(frame), TSimVia::Tcp, conn.Peer, &conn);
    }
    if (conn.Buffer.size() > kMaxPendingTcp) closed = true;
}

void TSimScale::Process(TMyBytes frame, TSimVia via, const sockaddr_in& peer, TConnection* conn)
{
    if (config_.RecordReceived) {
        {
            std::lock_guard guard(lock_);
            received_.push_back(
                TSimReceivedFrame{frame, via, AddrToText8(ntohl(peer.sin_addr.s_addr)), ntohs(peer.sin_port)});
        }
        changed_.notify_all();
    }
    if (Logging()) Log(ViaText(via) + " from " + PeerText(peer) + ": " + Describe(frame) + " [" + Hex(frame, 24) + "]");

    TSimRequest request;
    request.Head = TSttpProtocol::GetHeadInfo(frame);
    const auto outcome = faults_.Apply(TSimFaultSide::Request, request.Head.CMD, request.Head.Param, frame);
    if (outcome.Dropped) {
        Log("fault: request dropped");
        return;
    }
    if (outcome.DelayMs > 0 && !Pause(outcome.DelayMs)) return;

    std::vector<TMyBytes> answers;
    if (outcome.RefuseWith) {
        request.Frame = frame;
        answers.push_back(Error(request, *outcome.RefuseWith));
        Log("fault: refused with reason " + std::to_string(*outcome.RefuseWith));
    } else {
        if (!TSttpProtocol::CheckPackage(frame)) {
            Log("ignored: not a valid Sttp frame");
            return;
        }
        request.Head = TSttpProtocol::GetHeadInfo(frame);
        request.Data = TSttpProtocol::GetData(frame);
        request.Frame = std::move(frame);
        request.Tcp = via == TSimVia::Tcp;
        request.PeerAddr = AddrToText8(ntohl(peer.sin_addr.s_addr));
        request.PeerPort = ntohs(peer.sin_port);

        TSimHandler handler;
        {
            std::lock_guard guard(lock_);
            const auto it = overrides_.find(request.Head.CMD);
            if (it != overrides_.end()) handler = it->second;
        }
        if (!handler) handler = TSimHandlerTable::Global().Find(request.Head.CMD);
        if (!handler) {
            Log("no handler for this command: no answer");
            return;
        }
        // A duplicated request is handled twice, as a scale that got it twice would.
        for (int round = 0; round < (outcome.Duplicated ? 2 : 1); ++round) {
            try {
                std::vector<TMyBytes> more = handler(*this, request);
                for (TMyBytes& answer : more) answers.push_back(std::move(answer));
            } catch (const std::exception& e) {
                Log(std::string("handler failed: ") + e.what());
                return;
            }
        }
    }

    for (TMyBytes& answer : answers) {
        const auto sent = faults_.Apply(TSimFaultSide::Answer, request.Head.CMD, request.Head.Param, answer);
        if (sent.Dropped) {
            Log("fault: answer dropped");
            continue;
        }
        if (sent.DelayMs > 0 && !Pause(sent.DelayMs)) return;
        SendAnswer(answer, peer, conn);
        if (sent.Duplicated) SendAnswer(answer, peer, conn);
    }
}

void TSimScale::SendAnswer(const TMyBytes& answer, const sockaddr_in& peer, TConnection* conn)
{
    if (Logging()) Log("answer: " + Describe(answer));
    if (conn) {
        size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::send(conn->Fd.Get(), answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
        return;
    }
    ::sendto(udp_.Get(), answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}

}  // namespace scalink::sim
