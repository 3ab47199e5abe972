// The library's process-wide state: the protocol-class list (built by SDK_Initialize, freed by
// SDK_Finalize) and the last-task-error value.
#pragma once

#include "protocol/socket_client.h"
#include "support/my_types.h"

#include <vector>

namespace scalink {

// One protocol the library speaks, with its class-level discovery operations.
class TSDKCustomProtocol;
struct TSDKTaskArgs;

struct TSDKProtocolClass {
    TSDKProtocolType ProtocolType;
    TSDKDevicesRawData (*GetDevicesRawData)(TSDKSocketClientClass& client);
    TSDKDevicesRawData (*GetSingleDeviceInfo)(TSDKSocketClientClass& client);
    // Creates a task of this class (its thread not started yet).
    TSDKCustomProtocol* (*CreateTask)(const TSDKDeviceRawData& DeviceRawData, const TSDKTaskArgs& Args);
};
using TSDKProtocolClassList = std::vector<TSDKProtocolClass>;

// Builds the lists unless they exist; always true.
bool InitializeLibraryState();
// Stops what runs, then frees the lists; a later InitializeLibraryState builds them again.
void FinalizeLibraryState();
bool LibraryInitialized();

// A copy of the protocol-class list; empty while the library is not initialised.
TSDKProtocolClassList ProtocolClasses();

int32_t LastTaskError();
void SetLastTaskError(int32_t value);

}  // namespace scalink
