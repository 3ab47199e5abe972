#include "sdk/sttp_protocol.h"

#include "items/custom_item.h"
#include "items/item_factory.h"
#include "protocol/socket_client.h"
#include "protocol/sttp_discovery.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/ip_address.h"
#include "support/stream.h"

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
        res.Client = CreateSocketClient(TextToAddr(ExecParams().Addr), ExecParams().Port);
        item.FImageStream = std::make_unique<TMemoryStream>();
        DoProgress(SDK_PROGRESS, 0, static_cast<uint32_t>(item.FTotal));
        FProcessIndex = 0;

        const TSDKTimeOutParams& timeouts = TimeOutParams();
        while (!Terminated()) {
            TMyBytes data;
            const TSDKSttpSendResult send = item.GetSendData(FProcessIndex, data);
            if (send == srNext) {
                ++FProcessIndex;
                continue;
            }
            if (send == srExit) return;

            item.FParamCountOut = timeouts.GetParamTryCount;
            res.Client->SendData(data);
            TSDKSttpRecvCheck verdict;
            for (;;) {
                const TMyBytes answer =
                    res.Client->ReceiveData(data, item.FTimeOut, timeouts.SyncTryCount, false);
                verdict = item.SetRecvData(FProcessIndex, answer);
                if (verdict != rcRetry) break;
                // Wait for another answer to the same packet, without sending it again.
                if (Terminated()) return;
            }
            if (verdict == rcStop) return;
            if (verdict != rcContinuePackage) ++FProcessIndex;
        }
    } catch (...) {
        DoError(SDK_ERR_EXCEPTION);
    }
}

}  // namespace scalink
