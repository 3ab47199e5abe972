#include "sdk/library_state.h"

#include "protocol/sttp_discovery.h"
#include "protocol/sttp_protocol.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace scalink {

namespace {

std::mutex g_stateLock;
std::unique_ptr<TSDKProtocolClassList> g_protocolClasses;
std::atomic<int32_t> g_lastTaskError{0};

}  // namespace

bool InitializeLibraryState()
{
    std::lock_guard lock(g_stateLock);
    if (g_protocolClasses) return true;  // a second initialisation changes nothing
    g_protocolClasses = std::make_unique<TSDKProtocolClassList>(
        TSDKProtocolClassList{{ptSttp, &GetDevicesRawData, &GetSingleDeviceInfo, &TSDKSttpProtocol::CreateTask}});
    return true;
}

void FinalizeLibraryState()
{
    std::lock_guard lock(g_stateLock);
    g_protocolClasses.reset();
}

bool LibraryInitialized()
{
    std::lock_guard lock(g_stateLock);
    return g_protocolClasses != nullptr;
}

TSDKProtocolClassList ProtocolClasses()
{
    std::lock_guard lock(g_stateLock);
    return g_protocolClasses ? *g_protocolClasses : TSDKProtocolClassList{};
}

int32_t LastTaskError() { return g_lastTaskError.load(); }

void SetLastTaskError(int32_t value) { g_lastTaskError.store(value); }

}  // namespace scalink
