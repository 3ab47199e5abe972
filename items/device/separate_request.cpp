/*
 * Opens a socket client of its own to the task's address and port, sends one bare frame with
 * device number 0, and returns whatever answer GetData collects.
 */
#include "items/device/separate_request.h"

#include "protocol/socket_client.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"

namespace scalink {

TMyBytes AskOnSeparateClient(const TSDKSttpCustomItem& Item, uint16_t Cmd)
{
    const TSKDExecParams& params = Item.ExecParams();
    const TSDKTimeOutParams& timeouts = TimeOutParams();
    auto client = CreateSocketClient(params.Addr, params.Port);
    const TMyBytes request = TSttpProtocol::Package(kSttpSign, 0, Cmd, 0, 0, TMyBytes{});
    return client->GetData(request, timeouts.SyncTimeOut, timeouts.SyncTryCount);
}

}  // namespace scalink
