// The transport every exchange goes through: UDP by default, TCP when "./TcpConfig.ini" exists.
// No operation throws; a failed exchange gives an empty result.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace scalink {

// Tells a collection of answers that the answer just received is the last one to wait for.
using TSDKLastAnswer = std::function<bool(const TBytesPack& Answer)>;

class TSDKSocketClientClass {
public:
    TSDKSocketClientClass(const std::u16string& Host, uint16_t Port);
    // Host: first octet in the most significant byte.
    TSDKSocketClientClass(uint32_t Host, uint16_t Port);
    virtual ~TSDKSocketClientClass() = default;
    TSDKSocketClientClass(const TSDKSocketClientClass&) = delete;
    TSDKSocketClientClass& operator=(const TSDKSocketClientClass&) = delete;

    const std::u16string& Host() const { return FHost; }
    uint16_t Port() const { return FPort; }
    // Takes effect with the next exchange (discovery switches a port of 0 to 7001 for one request).
    void SetPort(uint16_t Port) { FPort = Port; }

    // Sends once; errors are swallowed.
    virtual void SendData(const TMyBytes& SendData) = 0;
    // Sends and waits up to TimeOut ms for one answer, up to TryCount times.
    virtual TMyBytes GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount) = 0;
    // Sends once and collects every answer until TimeOut ms pass without one, with the senders; also
    // ends right after an answer for which IsLast (when given) is true.
    virtual TBytesPackDynArray GetDatas(const TMyBytes& SendData, int32_t TimeOut,
                                        const TSDKLastAnswer& IsLast = {}) = 0;
    // Sends once and waits for one answer; the entry names the client's Host and Port.
    virtual TBytesPackDynArray GetDeviceData(const TMyBytes& SendData, int32_t TimeOut) = 0;
    // Waits for the answer to AData (already sent), resending it after each silent wait, TryCount
    // waits in all. retry is accepted for the interface and not used.
    virtual TMyBytes ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool retry) = 0;
    // ReceiveData into Answer, whose memory is reused from one packet to the next; false (Answer
    // empty) when nothing arrived.
    virtual bool ReceiveDataInto(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, TMyBytes& Answer);
    // The adaptive form: waits up to TotalMs in all, resending AData after every ResendMs of silence;
    // Resends counts the resends made. A stream loses nothing, so the TCP client keeps the fixed
    // waits of TimeOut ms (TotalMs in all).
    virtual bool ReceiveDataPaced(const TMyBytes& AData, int32_t ResendMs, int32_t TimeOut, int32_t TotalMs,
                                  TMyBytes& Answer, int32_t& Resends);
    // Waits up to TimeOut ms for one more answer, sending nothing; false (Answer empty) when none came.
    virtual bool ReceiveOnly(int32_t TimeOut, TMyBytes& Answer) = 0;

protected:
    std::u16string FHost;
    uint16_t FPort;
};

// TCP to the port of "./TcpConfig.ini" ([tcp] port, default 7002; Port is ignored) when that file
// exists at this moment, UDP to Host:Port otherwise.
std::unique_ptr<TSDKSocketClientClass> CreateSocketClient(const std::u16string& Host, uint16_t Port);
std::unique_ptr<TSDKSocketClientClass> CreateSocketClient(uint32_t Host, uint16_t Port);
// The client of a task, which talks to its one scale only: as CreateSocketClient, with a UDP socket
// connected to Host:Port.
std::unique_ptr<TSDKSocketClientClass> CreatePeerSocketClient(const std::u16string& Host, uint16_t Port);

}  // namespace scalink
