/*
 * Builds the identity request, checks identity answers and turns them into device records.
 * AskIdentity is the shared path: it switches a port of 0 to the default port and runs one
 * exchange through the given lambda with the unicast stop rule. It then restores the port and
 * keeps only valid answers. DeviceRawDataToInfo later converts a stored record's big-endian fields
 * into host values.
 */
#include "protocol/sttp_discovery.h"

#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "protocol/udp_client.h"
#include "support/ip_address.h"

#include <cstring>

namespace scalink {

namespace {

// The record's size fixes both how much data a valid answer must carry and how much
// MakeDeviceRawData copies.
constexpr size_t kIdentitySize = sizeof(TSDKSttpDeviceInfo);

uint32_t ReadBE(const uint8_t* p, size_t n)
{
    uint32_t v = 0;
    // Example: bytes 0x01 0x02 give 0x0102 = 258. With more than four bytes, the earliest ones are
    // shifted out of the 32-bit value.
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

template <size_t N>
uint32_t ReadBE(const uint8_t (&field)[N])
{
    return ReadBE(field, N);
}

// A request sent to one device's own address has nobody else behind it: a valid answer from that
// address ends the collection without waiting for the silence. A section address (x.y.z.255, or any
// address no device answers from) never matches a sender, so its search still collects until the
// silence.
TSDKLastAnswer UnicastAnswered(const TSDKSocketClientClass& client)
{
    const uint32_t host = TextToAddr(client.Host());
    // A host that does not convert to an address gets no stop rule, so the collection runs until
    // the silence.
    if (host == 0) return {};
    return [host](const TBytesPack& answer) {
        // The sender must match and the answer must also be valid, so a damaged packet from the
        // device does not end the wait early.
        return TextToAddr(answer.Addr) == host && IsValidIdentityAnswer(answer.Data);
    };
}

// Runs one identity exchange with the client's port switched from 0 to 7001 for its duration.
template <typename Exchange>
TSDKDevicesRawData AskIdentity(TSDKSocketClientClass& client, Exchange exchange)
{
    const uint16_t savedPort = client.Port();
    // The port is switched before the exchange because SetPort only takes effect with the next
    // one.
    if (savedPort == 0) client.SetPort(kDefaultUdpPort);
    const TBytesPackDynArray answers =
        exchange(client, IdentityRequest(), TimeOutParams().GetDeviceTimeOut, UnicastAnswered(client));
    client.SetPort(savedPort);

    TSDKDevicesRawData result;
    // GetDeviceData ignores the stop rule and returns whatever arrived, so validity is filtered
    // here for both paths.
    for (const TBytesPack& answer : answers)
        if (IsValidIdentityAnswer(answer.Data)) result.push_back(MakeDeviceRawData(answer.Data, answer.Addr, answer.Port));
    return result;
}

}  // namespace

TMyBytes IdentityRequest()
{
    static const char kSync[] = "SYNCSTTP";
    // The length 8 leaves out the array's trailing NUL.
    return TSttpProtocol::Package(kSttpSign, 0, kCmdIdentity, 0, 0, kSync, 8);
}

bool IsValidIdentityAnswer(const TMyBytes& packet)
{
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(packet);
    // The cheap header tests come before the CRC, which runs over the whole data.
    if (head.Sign == 0 || head.DataLen < kIdentitySize || !TSttpProtocol::CheckPackage(packet)) return false;
    // DataLen is only the header's claim: the packet itself must hold the 256 bytes.
    if (packet.size() < kSttpHeaderSize + kIdentitySize + 2) return false;
    return std::memcmp(packet.data() + kSttpHeaderSize, "Q=Q", 3) == 0;
}

TSDKDeviceRawData MakeDeviceRawData(const TMyBytes& packet, const std::u16string& addr, uint16_t port)
{
    TSDKDeviceRawData raw{};
    raw.PeerIP = TextToAddr(addr);
    raw.PeerPort = port;
    raw.ProtocolType = ptSttp;
    // Reads the record right after the header. Only a packet that passed IsValidIdentityAnswer is
    // known to be long enough for this copy.
    std::memcpy(&raw.SttpDeviceRawData, packet.data() + kSttpHeaderSize, kIdentitySize);
    return raw;
}

TSDKDevicesRawData GetDevicesRawData(TSDKSocketClientClass& UDPClient)
{
    return AskIdentity(UDPClient, [](TSDKSocketClientClass& c, const TMyBytes& request, int32_t timeOut,
                                     const TSDKLastAnswer& isLast) { return c.GetDatas(request, timeOut, isLast); });
}

TSDKDevicesRawData GetSingleDeviceInfo(TSDKSocketClientClass& UDPClient)
{
    return AskIdentity(UDPClient, [](TSDKSocketClientClass& c, const TMyBytes& request, int32_t timeOut,
                                     const TSDKLastAnswer&) { return c.GetDeviceData(request, timeOut); });
}

TSDKDeviceInfo DeviceRawDataToInfo(const TSDKDeviceRawData& DeviceRawData)
{
    const TSDKSttpDeviceInfo& d = DeviceRawData.SttpDeviceRawData;
    TSDKDeviceInfo info{};
    info.Addr = DeviceRawData.PeerIP;
    info.Port = DeviceRawData.PeerPort;
    info.ProtocolType = 1;
    std::memcpy(info.DeviceNo, d.ADeviceNo, sizeof info.DeviceNo);
    info.Version = ReadBE(d.AVersion);
    info.LanguageID = d.ALanguage;
    info.KeyID = d.AKeyType;
    // The storage counts are narrowed to 16 bits, so any higher bytes of the field are dropped.
    info.PLUStorage = static_cast<uint16_t>(ReadBE(d.APLUStorage));
    info.Note1Storage = static_cast<uint16_t>(ReadBE(d.ANote1Storage));
    info.Note2Storage = static_cast<uint16_t>(ReadBE(d.ANote2Storage));
    info.Note3Storage = static_cast<uint16_t>(ReadBE(d.ANote3Storage));
    info.Note4Storage = static_cast<uint16_t>(ReadBE(d.ANote4Storage));
    info.BoardType = d.ABoardType;
    std::memcpy(info.PrintEnableDate, d.APrintEnableDate, sizeof info.PrintEnableDate);
    // The value is read as a signed 32-bit number and divided by 1000. Example: a raw 12345 gives
    // 12.345, and a field with its top bit set becomes negative.
    info.PrinterKm = static_cast<int32_t>(ReadBE(d.APrintLength)) / 1000.0;
    info.PrinterPaperCount = ReadBE(d.ALabelPage);
    info.EthernetMode = d.AEthernetMode;
    std::memcpy(info.MacAddr, d.AMacAddr, sizeof info.MacAddr);
    std::memcpy(info.AContext.Reserve, d.AContext.Reserve, sizeof info.AContext.Reserve);
    return info;
}

}  // namespace scalink
