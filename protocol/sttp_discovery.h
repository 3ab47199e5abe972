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

// The identity of the scale at Addr, asked up to GetDeviceTryCount times through CreateSocketClient
// (TCP or UDP). ProtocolType ptNone asks every known protocol; the result has ProtocolType ptNone when
// no scale answered.
TSDKDeviceRawData GetDeviceRawData(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType);
// DeviceRawDataToInfo of GetDeviceRawData, or 257 zero bytes.
TSDKDeviceInfo GetDeviceInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType);
// One search over UDP (also when TCP is configured), e.g. to a directed broadcast address; writes at
// most Count answers to DeviceInfos and returns how many it wrote.
int32_t GetDevicesInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType,
                       TSDKDeviceInfo* DeviceInfos, int32_t Count);

}  // namespace scalink
