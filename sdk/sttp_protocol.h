// The task class for devices that speak Sttp: its thread body runs one data item from start to end.
#pragma once

#include "sdk/custom_protocol.h"

namespace scalink {

class TSDKSocketClientClass;

class TSDKSttpProtocol : public TSDKCustomProtocol {
public:
    using TSDKCustomProtocol::TSDKCustomProtocol;

    // The index of the unit the loop is working on; only the loop changes it.
    int32_t ProcessIndex() const { return FProcessIndex; }

    // Class-level discovery operations.
    static TSDKDevicesRawData GetDevicesRawData(TSDKSocketClientClass& UDPClient);
    static TSDKDevicesRawData GetSingleDeviceInfo(TSDKSocketClientClass& UDPClient);
    static TSDKDeviceInfo DeviceRawDataToInfo(const TSDKDeviceRawData& DeviceRawData);

    // Creates a task of this class (not started yet); the entry of the protocol-class list.
    static TSDKCustomProtocol* CreateTask(const TSDKDeviceRawData& DeviceRawData,
                                          const TSDKTaskArgs& Args);

protected:
    void Execute() override;

private:
    int32_t FProcessIndex = 0;
};

}  // namespace scalink
