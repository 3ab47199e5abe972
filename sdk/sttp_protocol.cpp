#include "sdk/sttp_protocol.h"

#include "items/custom_item.h"
#include "items/item_factory.h"
#include "protocol/resend_timer.h"
#include "protocol/socket_client.h"
#include "protocol/sttp_discovery.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/ip_address.h"
#include "support/stream.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace scalink {

TSDKCustomProtocol* TSDKSttpProtocol::CreateTask(const TSDKDeviceRawData& Raw,
                                                 const TSDKTaskArgs& Args)
{
    if (!Args.InFileName.empty()) {
        return new TSDKSttpProtocol(Raw, Args.Addr, Args.Port, Args.ProcType, Args.DataType,
                                    Args.FileName, Args.OnProgress, Args.UserData, Args.InFileName);
    }
    return new TSDKSttpProtocol(Raw, Args.Addr, Args.Port, Args.ProcType, Args.DataType,
                                Args.FileName, Args.OnProgress, Args.UserData, Args.ALFCode);
}

namespace {

// A bound on the extra answers with wrong package numbers that adaptive resends may excuse.
constexpr int32_t kMaxEchoesOwed = 1000;

// How long to look for another answer when an item asks (rcPeekAnswer): a scale that echoes sends
// the answer to the packet just sent within about one round trip of the one before; a few round
// trips and a margin for the scheduler, never more than the item's own receive time-out.
int32_t PeekMs(double LastRoundTripMs, int32_t TimeOut)
{
    constexpr int32_t kFloorMs = 20;
    const double wanted = LastRoundTripMs < 0 ? 200.0 : 4 * LastRoundTripMs + kFloorMs;
    return static_cast<int32_t>(std::max(1.0, std::min<double>(wanted, std::max(TimeOut, 1))));
}

// The item and the socket client of one run of the loop, freed on every way out.
struct TLoopResources {
    std::unique_ptr<TSDKSttpCustomItem> Item;
    std::unique_ptr<TSDKSocketClientClass> Client;

    ~TLoopResources()
    {
        if (Item) Item->FImageStream.reset();
        Item.reset();
        Client.reset();
    }
};

}  // namespace

TSDKDevicesRawData TSDKSttpProtocol::GetDevicesRawData(TSDKSocketClientClass& UDPClient)
{
    return scalink::GetDevicesRawData(UDPClient);
}

TSDKDevicesRawData TSDKSttpProtocol::GetSingleDeviceInfo(TSDKSocketClientClass& UDPClient)
{
    return scalink::GetSingleDeviceInfo(UDPClient);
}

TSDKDeviceInfo TSDKSttpProtocol::DeviceRawDataToInfo(const TSDKDeviceRawData& DeviceRawData)
{
    return scalink::DeviceRawDataToInfo(DeviceRawData);
}

void TSDKSttpProtocol::Execute()
{
    TSDKCustomProtocol::Execute();
    if (Terminated()) return;

    try {
        TLoopResources res;
        const auto cls = TSDKSttpCustomItem::GetItem(ExecParams().DataType);
        if (!cls) throw std::runtime_error("no item for this data type");
        res.Item = cls->Create(this);
        TSDKSttpCustomItem& item = *res.Item;
        item.FDeviceNo =
            TSttpProtocol::GetDeviceNumber(ExecParams().DeviceRawData.SttpDeviceRawData.ADeviceNo);
        res.Client = CreatePeerSocketClient(AddrToText(TextToAddr(ExecParams().Addr)), ExecParams().Port);
        item.FImageStream = std::make_unique<TMemoryStream>();
        DoProgress(SDK_PROGRESS, 0, static_cast<uint32_t>(item.FTotal));
        FProcessIndex = 0;

        const TSDKTimeOutParams& timeouts = TimeOutParams();
        const bool adaptive = timeouts.AdaptiveResend != 0;
        TResendTimer pacing;
        int32_t echoesOwed = 0;  // resends whose answers have not shown up yet
        double lastRoundTripMs = -1;  // of the last packet answered without a resend; -1: none yet
        // Both buffers keep their memory from one packet to the next.
        TMyBytes data;
        TMyBytes answer;
        while (!Terminated()) {
            data.clear();
            const TSDKSttpSendResult send = item.GetSendData(FProcessIndex, data);
            if (send == srNext) {
                ++FProcessIndex;
                continue;
            }
            if (send == srExit) return;

            // Every adaptive resend may bring one more answer to its packet, which arrives as an answer
            // with a wrong package number later on: that many more are tolerated.
            item.FParamCountOut = timeouts.GetParamTryCount + (adaptive ? echoesOwed : 0);
            res.Client->SendData(data);
            const auto sentAt = std::chrono::steady_clock::now();
            bool resent = false;
            bool peek = false;
            TSDKSttpRecvCheck verdict;
            for (;;) {
                if (peek) {
                    res.Client->ReceiveOnly(PeekMs(lastRoundTripMs, item.FTimeOut), answer);
                } else if (adaptive) {
                    const int32_t resendAfter = pacing.ResendAfterMs(item.FTimeOut, timeouts.AdaptiveResendFloorMs);
                    int32_t resends = 0;
                    res.Client->ReceiveDataPaced(data, resendAfter, item.FTimeOut,
                                                 PatienceMs(item.FTimeOut, timeouts.SyncTryCount), answer, resends);
                    resent = resent || resends > 0;
                    echoesOwed = std::min(echoesOwed + resends, kMaxEchoesOwed);
                } else {
                    res.Client->ReceiveDataInto(data, item.FTimeOut, timeouts.SyncTryCount, answer);
                }
                verdict = item.SetRecvData(FProcessIndex, answer);
                peek = verdict == rcPeekAnswer;
                if (peek) continue;
                if (verdict != rcRetry) break;
                if (echoesOwed > 0) --echoesOwed;
                // Wait for another answer to the same packet, without sending it again.
                if (Terminated()) return;
            }
            // Only an accepted answer to a packet sent once times the round trip.
            if (!resent && !answer.empty() && verdict != rcStop) {
                const double roundTrip =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sentAt).count();
                lastRoundTripMs = roundTrip;
                if (adaptive) pacing.Sample(roundTrip);
            }
            if (verdict == rcStop) return;
            if (verdict != rcContinuePackage) ++FProcessIndex;
        }
    } catch (...) {
        DoError(SDK_ERR_EXCEPTION);
    }
}

}  // namespace scalink
