// Finding scales: the identity request, the rules for a valid answer, and the device records built
// from the answers.
#pragma once

#include "protocol/socket_client.h"
#include "support/my_types.h"

#include <scalink/scalink.h>

#include <cstdint>
#include <string>

namespace scalink {

// The identity request: Sign 0xF400, DeviceID 0, CMD 0x6551, Param 0, data "SYNCSTTP".
TMyBytes IdentityRequest();

// Sign not 0, DataLen at least 256, header checksum and CRC right, data starting with "Q=Q".
bool IsValidIdentityAnswer(const TMyBytes& packet);

// ptSttp, the peer, and the first 256 data bytes of a valid answer.
TSDKDeviceRawData MakeDeviceRawData(const TMyBytes& packet, const std::u16string& addr, uint16_t port);

// Sends the identity request with GetDatas (GetDeviceTimeOut) and keeps every valid answer in arrival
// order with its sender. A client port of 0 means 7001 for this exchange.
TSDKDevicesRawData GetDevicesRawData(TSDKSocketClientClass& UDPClient);
// As GetDevicesRawData with GetDeviceData: at most one answer, recorded with the client's host and port.
TSDKDevicesRawData GetSingleDeviceInfo(TSDKSocketClientClass& UDPClient);

// The host's view of an identity answer.
TSDKDeviceInfo DeviceRawDataToInfo(const TSDKDeviceRawData& DeviceRawData);

}  // namespace scalink
