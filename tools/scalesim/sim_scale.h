// One emulated scale: UDP and TCP on its own loopback address, the handler table, its record store,
// its fault layer, and a record of every frame it received. Runs on an event loop, its own or one
// shared with other scales; a request is handled whole (delays included) before the next is read.
#pragma once

#include "protocol/net_socket.h"
#include "tools/scalesim/fault_layer.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/record_store.h"
#include "tools/scalesim/sim_identity.h"
#include "tools/scalesim/sim_loop.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scalink::sim {

struct TSimScaleConfig {
    std::string Address = "127.0.0.11";
    uint16_t UdpPort = 7001;
    uint16_t TcpPort = 7002;
    // Also take requests sent to 127.255.255.255, the broadcast address of the loopback network.
    bool ListenBroadcast = true;
    // Keep every received frame for Received() (tests); a long-running emulator turns this off.
    bool RecordReceived = true;
    TSimIdentity Identity;
};

// How a frame reached the scale.
enum class TSimVia { Udp, Broadcast, Section, Tcp };

struct TSimReceivedFrame {
    TMyBytes Frame;
    TSimVia Via = TSimVia::Udp;
    std::string PeerAddr;
    uint16_t PeerPort = 0;
};

using TSimLog = std::function<void(const std::string& line)>;

class TSimScale {
public:
    // Binds UDP and TCP on the address and starts answering on loop (a loop of its own when none is
    // given); throws std::runtime_error when a port is taken or the address is not local.
    explicit TSimScale(TSimScaleConfig config, TSimLog log = {}, std::shared_ptr<TSimLoop> loop = {});
    ~TSimScale();
    TSimScale(const TSimScale&) = delete;
    TSimScale& operator=(const TSimScale&) = delete;

    void Stop();

    const std::string& Address() const { return config_.Address; }
    uint32_t Addr() const { return addr_; }  // first octet most significant
    uint16_t UdpPort() const { return config_.UdpPort; }
    // Its address, and its UDP port after separator when that is not 7001: what tells apart scales
    // that share an address (in logs with ':', in folder names with '_').
    std::string Label(char separator) const;
    uint16_t TcpPort() const { return config_.TcpPort; }

    TSimIdentity Identity() const;
    void SetIdentity(const TSimIdentity& identity);
    // The identity's board type and firmware version alone (no copy of its texts): what a record's
    // layout depends on, asked on every PLU request.
    struct TBoard {
        uint8_t Type;
        uint16_t Version;
    };
    TBoard Board() const;
    // The identity record as sent, and the device number the library derives from it.
    TSDKSttpDeviceInfo DeviceInfo() const;
    int32_t DeviceNumber() const;

    TSimRecordStore& Store() { return store_; }
    TSimFaultLayer& Faults() { return faults_; }
    // Replaces the shared handler of cmd on this scale only; an empty handler removes the override.
    void SetHandler(uint16_t cmd, TSimHandler handler);

    // Answer frames for handlers: the scale's device number, the request's PackageNO and Param.
    TMyBytes Reply(const TSimRequest& request, uint16_t cmd, const TMyBytes& data = {}) const;
    TMyBytes Success(const TSimRequest& request) const { return Reply(request, kCmdSuccess); }
    TMyBytes Error(const TSimRequest& request, uint8_t reason) const;

    std::vector<TSimReceivedFrame> Received() const;
    void ClearReceived();
    // Waits until at least count frames have been received; false after timeoutMs.
    bool WaitForReceived(size_t count, int timeoutMs) const;

    // A request that reached the scale another way (the section relay); answered over UDP to peer.
    void Inject(TMyBytes frame, const TNetEndpoint& peer);

private:
    struct TConnection {
        TNetSocket Socket;
        TMyBytes Buffer;
        TNetEndpoint Peer;
    };
    struct TInjected {
        TMyBytes Frame;
        TNetEndpoint Peer;
    };
    // One request on its way through the fault layer, its handler and its answers.
    struct TJob {
        TMyBytes Frame;
        TSimVia Via = TSimVia::Udp;
        TNetEndpoint Peer;
        std::shared_ptr<TConnection> Conn;  // the TCP connection it came on, else null
        TSimRequest Request;
        bool Duplicated = false;  // handled twice
        std::vector<TMyBytes> Answers;
        size_t Next = 0;  // the answer to send next
    };
    using TJobPtr = std::shared_ptr<TJob>;

    struct TInbound {
        TMyBytes Frame;
        TSimVia Via = TSimVia::Udp;
        TNetEndpoint Peer;
    };

    void StartWatching();
    // Reads one datagram waiting on socket and handles it, or queues it in the inbox while the scale is
    // busy (the socket is watched level-triggered, so the next one brings another call).
    void ReadDatagram(TNetSocket& socket, TSimVia via);
    void HandleInbox();
    void Accept();
    void ReadConnection(intptr_t handle);
    // Cuts the whole packets out of the connection's buffer and handles them, while the scale is free.
    void HandleBuffered(const std::shared_ptr<TConnection>& conn);
    void CloseConnection(intptr_t handle);
    void HandleInjected();

    // The stages of a request; a delay holds the scale (what arrives meanwhile waits) until the stage
    // after it.
    void Process(const uint8_t* frame, size_t size, TSimVia via, const TNetEndpoint& peer,
                 std::shared_ptr<TConnection> conn);
    // The job for the next request: the last one, its buffers kept, when nothing holds it any more.
    TJobPtr NextJob();
    void Handle(const TJobPtr& job);
    void SendAnswers(const TJobPtr& job);
    void SendAnswer(const TMyBytes& answer, const TNetEndpoint& peer, TConnection* conn);
    void Hold();
    void Release();

    void Log(const std::string& line) const;
    // Whether log lines go anywhere: per-frame lines are not even formatted otherwise.
    bool Logging() const { return static_cast<bool>(log_); }

    TSimScaleConfig config_;
    uint32_t addr_ = 0;
    TSimLog log_;

    std::shared_ptr<TSimLoop> loop_;
    TNetSocket udp_, broadcast_, listener_;
    // The loop thread's alone: connections by socket, the receive buffer, datagrams read while a
    // request was in a delay, and whether one is.
    std::map<intptr_t, std::shared_ptr<TConnection>> connections_;
    TMyBytes datagram_;
    std::deque<TInbound> inbox_;
    bool busy_ = false;
    TJobPtr job_;
    // The job a delay holds (one at a time: the scale is held meanwhile), and whether the answer it
    // sends when the delay ends goes twice.
    TJobPtr delayed_;
    bool delayedTwice_ = false;
    // The last peer address as text, made again only when the peer changes.
    uint32_t peerTextAddr_ = 0;
    std::string peerText_;
    std::atomic<int32_t> deviceNumber_{0};

    TSimRecordStore store_;
    TSimFaultLayer faults_;

    mutable std::mutex lock_;  // identity, overrides, received frames, injected queue, stop flag
    mutable std::condition_variable changed_;
    std::map<uint16_t, TSimHandler> overrides_;
    std::atomic<bool> hasOverrides_{false};  // whether a request needs to look in overrides_
    std::vector<TSimReceivedFrame> received_;
    std::deque<TInjected> injected_;
    bool stopping_ = false;
};

std::string ViaText(TSimVia via);

}  // namespace scalink::sim
