/*
 * Holds the protocol-class list behind one mutex and the last-task error in an atomic; whether the
 * list exists is what counts as initialised. Initialising builds a one-entry Sttp list once,
 * finalising deletes it, and readers get a copy, so no caller keeps the lock or the pointer past
 * its call.
 */
#include "sdk/library_state.h"

#include "protocol/sttp_discovery.h"
#include "sdk/sttp_protocol.h"

#include <atomic>
#include <mutex>

namespace scalink {

namespace {

std::mutex g_stateLock;
// A plain pointer: the unload hook may run after the library's static destructors.
TSDKProtocolClassList* g_protocolClasses = nullptr;
// Read and written without the state lock; each access is a single atomic load or store.
std::atomic<int32_t> g_lastTaskError{0};

}  // namespace

bool InitializeLibraryState()
{
    std::lock_guard lock(g_stateLock);
    if (g_protocolClasses) return true;  // a second initialisation changes nothing
    g_protocolClasses = new TSDKProtocolClassList(TSDKProtocolClassList{
        {ptSttp, &GetDevicesRawData, &GetSingleDeviceInfo, &TSDKSttpProtocol::CreateTask}});
    return true;
}

void FinalizeLibraryState()
{
    std::lock_guard lock(g_stateLock);
    delete g_protocolClasses;
    g_protocolClasses = nullptr;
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

int32_t LastTaskError()
{
    return g_lastTaskError.load();
}

void SetLastTaskError(int32_t value)
{
    g_lastTaskError.store(value);
}

}  // namespace scalink
