/*
 * Tests identity discovery against simulated scales: GetDevicesRawData sends identity requests
 * through a UDP client and keeps only answers that pass every rule, while GetDeviceRawData,
 * GetDeviceInfo and GetDevicesInfo take an address and port and return raw records or
 * TSDKDeviceInfo values. Cases cover which answers are accepted, random and damaged packets fed
 * straight to IsValidIdentityAnswer, arrival order across a section, how a unicast answer ends the
 * collection, field conversion in DeviceRawDataToInfo, how often a scale is asked, and the Count
 * limits of GetDevicesInfo. The fixture shortens time-outs and calls InitializeLibraryState before
 * each test.
 */
#include "protocol/sttp_discovery.h"
#include "sdk/device_lookup.h"

#include "protocol/sttp_frame.h"
#include "protocol/udp_client.h"
#include "sdk/library_state.h"
#include "support/ip_address.h"
#include "support/packed.h"
#include "support/sim_scales.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <utility>

namespace scalink {
namespace {

using test::Unpacked;

using sim::TSimFault;
using sim::TSimRequest;
using sim::TSimScale;

class Discovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseShortTimeOuts();
        InitializeLibraryState();
    }
};

// An identity answer from scale with the identity data replaced by `data` and the given Sign.
sim::TSimHandler IdentityAnswer(TMyBytes data, uint16_t sign = kSttpSign)
{
    // The reply echoes the request's Param and the scale's device number, so only Sign and data
    // differ from the scale's usual identity answer.
    return [data, sign](TSimScale& scale, const TSimRequest& request) {
        return std::vector<TMyBytes>{TSttpProtocol::Package(sign, scale.DeviceNumber(), kCmdIdentity, request.Head.Param,
                                                            0, data)};
    };
}

// Who answered: on Windows the scales share 127.0.0.1 and differ by port.
std::pair<uint32_t, uint16_t> Sender(const TSDKDeviceRawData& raw) { return {Unpacked(raw.PeerIP), Unpacked(raw.PeerPort)}; }
std::pair<uint32_t, uint16_t> Sender(const TSDKDeviceInfo& info) { return {Unpacked(info.Addr), Unpacked(info.Port)}; }

// The scale's own device info fills the first bytes, cut short if size is smaller; any bytes
// beyond it are 0x5A.
TMyBytes IdentityData(const TSimScale& scale, size_t size)
{
    const TSDKSttpDeviceInfo info = scale.DeviceInfo();
    TMyBytes data(size, 0x5A);
    std::memcpy(data.data(), &info, std::min(size, sizeof info));
    return data;
}

TEST_F(Discovery, ValidAnswerRules)
{
    struct Case {
        const char* name;
        std::function<void(TSimScale&)> arrange;
        bool accepted;
    };
    // Answers with 256 or more data bytes pass; 255 data bytes, a broken CRC, header checksum or
    // flag, a zero Sign, a cut datagram or silence yield no device.
    const Case cases[] = {
        {"256 data bytes", [](TSimScale&) {}, true},
        {"more than 256 data bytes", [](TSimScale& s) { s.SetHandler(kCmdIdentity, IdentityAnswer(IdentityData(s, 300))); }, true},
        {"255 data bytes", [](TSimScale& s) { s.Faults().Add(TSimFault::ShortData(255)); }, false},
        {"bad CRC", [](TSimScale& s) { s.Faults().Add(TSimFault::BadCrc()); }, false},
        {"bad header checksum", [](TSimScale& s) {
             // The BadCrc fault serves as a template, turned into corrupting the single byte given
             // by Value 13.
             TSimFault f = TSimFault::BadCrc();
             f.Kind = sim::TSimFaultKind::CorruptByte;
             f.Value = 13;
             s.Faults().Add(f);
         }, false},
        {"bad flag", [](TSimScale& s) { s.Faults().Add(TSimFault::BadFlag()); }, false},
        {"zero sign", [](TSimScale& s) { s.SetHandler(kCmdIdentity, IdentityAnswer(IdentityData(s, 256), 0)); }, false},
        {"cut datagram", [](TSimScale& s) { s.Faults().Add(TSimFault::Truncate(100)); }, false},
        {"silence", [](TSimScale& s) { s.Faults().Add(TSimFault::Silence()); }, false},
    };
    for (const Case& c : cases) {
        test::TestScales scales;
        c.arrange(scales[0]);
        // The client's port is 0: the exchange reaches the scale at 7001, the PeerPort found, and
        // 0 is put back afterwards.
        TSDKUDPClientClass client(scales.Address16(0), 0);
        const TSDKDevicesRawData found = GetDevicesRawData(client);
        ASSERT_EQ(found.size(), c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(client.Port(), 0) << "the port is restored after the exchange";
        if (!c.accepted) continue;
        EXPECT_EQ(Unpacked(found[0].ProtocolType), ptSttp);
        EXPECT_EQ(Unpacked(found[0].PeerIP), scales.Addr(0));
        EXPECT_EQ(Unpacked(found[0].PeerPort), 7001u);
        const TSDKSttpDeviceInfo expected = scales[0].DeviceInfo();
        // The raw record's device data matches the scale's info byte for byte.
        EXPECT_EQ(std::memcmp(&found[0].SttpDeviceRawData, &expected, sizeof expected), 0) << c.name;
    }
}

// Whatever arrives is judged without reading past it: random datagrams, and a valid answer cut,
// lengthened or with bytes changed. Only packets that keep every rule pass.
TEST(IdentityAnswer, ArbitraryBytesAreJudgedSafely)
{
    TMyBytes data(256, 0);
    std::memcpy(data.data(), "Q=Q", 3);
    // A 256-data-byte answer from device 7 that must itself be accepted before it is damaged.
    const TMyBytes valid = TSttpProtocol::Package(kSttpSign, 7, kCmdIdentity, 0, 0, data);
    ASSERT_TRUE(IsValidIdentityAnswer(valid));

    // The fixed seed makes the 4000 packets the same on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 4000; ++round) {
        TMyBytes packet = valid;
        switch (round % 4) {
            case 0:  // random bytes of any length up to a bit more than an answer
                packet.resize(random() % 300);
                for (uint8_t& b : packet) b = static_cast<uint8_t>(random());
                break;
            case 1:  // the valid answer cut anywhere
                packet.resize(random() % valid.size());
                break;
            case 2:  // one byte changed
                // XOR with a value from 1 to 255 always changes the chosen byte.
                packet[random() % packet.size()] ^= static_cast<uint8_t>(1 + random() % 255);
                break;
            default:  // header of the valid answer, data of another length
                // Between 0 and 39 data bytes, far below the 256 an answer needs.
                packet.resize(kSttpHeaderSize + random() % 40);
                break;
        }
        const bool accepted = IsValidIdentityAnswer(packet);
        // An accepted packet must pass CheckPackage, hold the header, 256 data bytes and 2 more,
        // and convert into a record whose device data is the 256 bytes after the header.
        if (accepted) {
            ASSERT_TRUE(TSttpProtocol::CheckPackage(packet));
            ASSERT_GE(packet.size(), kSttpHeaderSize + 256 + 2);
            const TSDKDeviceRawData raw = MakeDeviceRawData(packet, u"127.0.0.1", 7001);
            ASSERT_EQ(std::memcmp(&raw.SttpDeviceRawData, packet.data() + kSttpHeaderSize, 256), 0);
        }
        // Cut copies and short-data packets are always shorter than an answer, so neither may ever
        // be accepted.
        const bool shorterThanAnAnswer = round % 4 == 1 || round % 4 == 3;
        ASSERT_FALSE(accepted && shorterThanAnAnswer) << packet.size();
        const TMyBytes payload = TSttpProtocol::GetData(packet);
        // GetData on any bytes returns all but 16 of them, or nothing for 16 bytes or fewer.
        ASSERT_EQ(payload.size(), packet.size() > 16 ? packet.size() - 16 : 0u);
    }
}

TEST_F(Discovery, SectionSearchKeepsArrivalOrder)
{
    test::TestScales scales(2);
    for (const auto& [laterScale, firstAnswer] : {std::pair{1, 0}, std::pair{0, 1}}) {
        // Faults are cleared first, so the previous pass's delay does not linger.
        scales[0].Faults().Clear();
        scales[1].Faults().Clear();
        scales[laterScale].Faults().Add(TSimFault::Delay(100));

        TSDKUDPClientClass client(AddrToText(scales.SectionAddr()), scales.SectionPort());
        const TSDKDevicesRawData found = GetDevicesRawData(client);
        ASSERT_EQ(found.size(), 2u);
        // The record order follows arrival, not scale index.
        EXPECT_EQ(Sender(found[0]), scales.Endpoint(firstAnswer));
        EXPECT_EQ(Sender(found[1]), scales.Endpoint(1 - firstAnswer));
    }
}

// A scale that answers one identity request with several frames: an invalid one (wrong flag), then
// `valid` valid ones.
sim::TSimHandler RepeatedIdentity(int valid)
{
    return [valid](TSimScale& scale, const TSimRequest& request) {
        // Setting the first data byte to 'X' makes the leading frame invalid; 'Q' restores it for
        // the valid copies that follow.
        TMyBytes data = IdentityData(scale, 256);
        std::vector<TMyBytes> answers;
        data[0] = 'X';
        answers.push_back(TSttpProtocol::Package(kSttpSign, scale.DeviceNumber(), kCmdIdentity, request.Head.Param, 0, data));
        data[0] = 'Q';
        for (int i = 0; i < valid; ++i)
            answers.push_back(TSttpProtocol::Package(kSttpSign, scale.DeviceNumber(), kCmdIdentity, request.Head.Param, 0, data));
        return answers;
    };
}

// Asked at its own address, a scale's first valid answer ends the collection (the invalid one before
// it does not); asked at the section address, every answer of every scale is still collected.
TEST_F(Discovery, UnicastAnswerEndsTheCollection)
{
    test::TestScales scales(2);
    for (size_t i = 0; i < 2; ++i) scales[i].SetHandler(kCmdIdentity, RepeatedIdentity(2));

    TSDKUDPClientClass unicast(scales.Address16(1), scales.Port(1));
    // At scale 1's own address the first valid frame ends the call, so one record comes back
    // despite two valid frames.
    const TSDKDevicesRawData one = GetDevicesRawData(unicast);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Sender(one[0]), scales.Endpoint(1));

    TSDKUDPClientClass section(AddrToText(scales.SectionAddr()), scales.SectionPort());
    const TSDKDevicesRawData all = GetDevicesRawData(section);
    // Through the section each scale sends two valid frames; the invalid leading frames are
    // dropped, leaving four.
    ASSERT_EQ(all.size(), 4u);
    std::multiset<std::pair<uint32_t, uint16_t>> senders;
    for (const TSDKDeviceRawData& raw : all) senders.insert(Sender(raw));
    EXPECT_EQ(senders.count(scales.Endpoint(0)), 2u);
    EXPECT_EQ(senders.count(scales.Endpoint(1)), 2u);

    TSDKDeviceInfo infos[4];
    // Port 0 with one scale's own address finds just that scale.
    EXPECT_EQ(GetDevicesInfo(scales.Address16(0), 0, ptNone, infos, 4), 1) << "one-device section search";
    EXPECT_EQ(Unpacked(GetDeviceRawData(scales.Address16(0), 0, ptNone).PeerIP), scales.Addr(0));
}

TEST_F(Discovery, SingleDeviceTakesTheClientsAddress)
{
    test::TestScales scales;
    TSDKUDPClientClass client(AddrToText(scales.SectionAddr()), scales.SectionPort());
    const TSDKDevicesRawData found = GetSingleDeviceInfo(client);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Sender(found[0]), std::pair(scales.SectionAddr(), scales.SectionPort()));
}

TEST_F(Discovery, DeviceRawDataToInfo)
{
    // Each field gets a distinct value, so a swapped or shifted field in the conversion shows up.
    sim::TSimIdentity identity;
    identity.DeviceNo = "0000123456789012";
    identity.Version = 0xA1B2;
    identity.Language = 3;
    identity.KeyType = 4;
    identity.PLUStorage = 0x1234;
    identity.Note1Storage = 1;
    identity.Note2Storage = 2;
    identity.Note3Storage = 3;
    identity.Note4Storage = 0xFFFF;
    identity.BoardType = 9;
    identity.PrintEnableDate = {1, 2, 3, 4, 5, 6, 7};
    identity.PrintLength = 12345;  // 00 00 30 39
    identity.LabelPage = 0x01020304;
    identity.EthernetMode = 2;
    identity.MacAddr = "AA:BB:CC:DD:EE:FF";
    identity.CodePage = 950;
    identity.LastSyncDateTime = 45000.5;
    for (size_t i = 0; i < identity.ContextReserve.size(); ++i) identity.ContextReserve[i] = static_cast<uint8_t>(i + 1);

    TSDKDeviceRawData raw{};
    raw.PeerIP = 0x7F000001;
    raw.PeerPort = 7001;
    raw.ProtocolType = ptSttp;
    raw.SttpDeviceRawData = sim::BuildDeviceInfo(identity, 0x7F000001);
    // The printed length is stored most significant byte first.
    EXPECT_EQ(raw.SttpDeviceRawData.APrintLength[2], 0x30);
    EXPECT_EQ(raw.SttpDeviceRawData.APrintLength[3], 0x39);

    const TSDKDeviceInfo info = DeviceRawDataToInfo(raw);
    EXPECT_EQ(Unpacked(info.Addr), 0x7F000001u);
    EXPECT_EQ(Unpacked(info.Port), 7001u);
    // ptSttp appears as protocol type 1 in the converted info.
    EXPECT_EQ(Unpacked(info.ProtocolType), 1u);
    EXPECT_EQ(std::memcmp(info.DeviceNo, "0000123456789012", 16), 0);
    EXPECT_EQ(Unpacked(info.Version), 0xA1B2u);
    EXPECT_EQ(Unpacked(info.LanguageID), 3);
    EXPECT_EQ(Unpacked(info.KeyID), 4);
    EXPECT_EQ(Unpacked(info.PLUStorage), 0x1234);
    EXPECT_EQ(Unpacked(info.Note1Storage), 1);
    EXPECT_EQ(Unpacked(info.Note2Storage), 2);
    EXPECT_EQ(Unpacked(info.Note3Storage), 3);
    EXPECT_EQ(Unpacked(info.Note4Storage), 0xFFFF);
    EXPECT_EQ(Unpacked(info.BoardType), 9);
    EXPECT_EQ(std::memcmp(info.PrintEnableDate, "\1\2\3\4\5\6\7", 7), 0);
    // The stored 12345 becomes 12.345 in PrinterKm: the length is divided by 1000.
    EXPECT_DOUBLE_EQ(Unpacked(info.PrinterKm), 12.345);
    EXPECT_EQ(Unpacked(info.PrinterPaperCount), 0x01020304u);
    EXPECT_EQ(Unpacked(info.EthernetMode), 2);
    EXPECT_EQ(std::memcmp(info.MacAddr, "AA:BB:CC:DD:EE:FF", 17), 0);
    // Fields the raw identity does not supply come out zero.
    EXPECT_EQ(Unpacked(info.ConfigVersion), 0);
    EXPECT_EQ(Unpacked(info.ConfigFileCrc), 0u);
    for (uint8_t b : info.AReserve) ASSERT_EQ(b, 0);
    // Code page and sync time stay with the task; only the reserve bytes reach the host.
    EXPECT_EQ(Unpacked(info.AContext.CodePage), 0);
    EXPECT_EQ(Unpacked(info.AContext.LastSyncDateTime), 0.0);
    EXPECT_EQ(std::memcmp(info.AContext.Reserve, identity.ContextReserve.data(), 20), 0);

    // A negative printed length stays negative.
    identity.PrintLength = -1500;
    raw.SttpDeviceRawData = sim::BuildDeviceInfo(identity, 0x7F000001);
    EXPECT_DOUBLE_EQ(Unpacked(DeviceRawDataToInfo(raw).PrinterKm), -1.5);
}

TEST_F(Discovery, IdentityRequestRepetitions)
{
    test::TestScales scales;
    // The first request is lost: the second of GetDeviceTryCount = 2 finds the scale.
    scales[0].Faults().Add(TSimFault::Drop(kCmdIdentity, 1));
    // Only the first identity request is dropped.
    const TSDKDeviceRawData raw = GetDeviceRawData(scales.Address16(0), 0, ptNone);
    EXPECT_EQ(Unpacked(raw.ProtocolType), ptSttp);
    EXPECT_EQ(Unpacked(raw.PeerIP), scales.Addr(0));
    // Two requests reached the scale: the dropped one and the one answered.
    EXPECT_EQ(scales[0].Received().size(), 2u);

    // A silent scale is asked exactly GetDeviceTryCount times, also through the single-device form.
    for (TSDKProtocolType type : {ptNone, ptSttp}) {
        scales[0].Faults().Clear();
        scales[0].Faults().Add(TSimFault::Silence());
        scales[0].ClearReceived();
        // ptNone and ptSttp behave alike: without an answer the record is zeroed and its type is
        // ptNone.
        const TSDKDeviceRawData none = GetDeviceRawData(scales.Address16(0), 0, type);
        EXPECT_EQ(Unpacked(none.ProtocolType), ptNone);
        EXPECT_EQ(Unpacked(none.PeerIP), 0u);
        EXPECT_TRUE(scales[0].WaitForReceived(2, 1000));  // a silent scale records without answering
        EXPECT_EQ(scales[0].Received().size(), 2u);
        // GetDeviceInfo returns an all-zero TSDKDeviceInfo when no scale answers.
        const TSDKDeviceInfo info = GetDeviceInfo(scales.Address16(0), 0, type);
        const TSDKDeviceInfo zero{};
        EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
    }

    scales[0].Faults().Clear();
    // Port 0 means the scale is asked at 7001.
    EXPECT_EQ(Unpacked(GetDeviceRawData(scales.Address16(0), 0, ptSttp).PeerPort), 7001u);
    // Bad addresses find nothing and do not throw.
    EXPECT_EQ(Unpacked(GetDeviceRawData(u"not an address", 0, ptNone).ProtocolType), ptNone);
}

TEST_F(Discovery, CountLimits)
{
    test::TestScales scales(2);
    // Scale 1 is delayed, so scale 0 always answers first.
    scales[1].Faults().Add(TSimFault::Delay(100));
    const std::u16string section = AddrToText(scales.SectionAddr());
    TSDKDeviceInfo infos[3];
    // Filling with 0xEE marks every slot, so any slot written shows up.
    std::memset(infos, 0xEE, sizeof infos);

    const uint16_t port = scales.SectionPort();
    // Count 0 or a negative Count writes nothing and returns 0.
    EXPECT_EQ(GetDevicesInfo(section, port, ptNone, infos, 0), 0);
    EXPECT_EQ(Unpacked(infos[0].Addr), 0xEEEEEEEEu) << "Count 0 writes nothing";
    EXPECT_EQ(GetDevicesInfo(section, port, ptNone, infos, -1), 0);

    // Count 1 keeps only the first answer, from the undelayed scale 0, and writes only slot 0.
    EXPECT_EQ(GetDevicesInfo(section, port, ptNone, infos, 1), 1);
    EXPECT_EQ(Sender(infos[0]), scales.Endpoint(0)) << "the first to answer";
    EXPECT_EQ(Unpacked(infos[1].Addr), 0xEEEEEEEEu);

    // Count 3 with two scales fills two slots in arrival order and returns 2.
    EXPECT_EQ(GetDevicesInfo(section, port, ptNone, infos, 3), 2);
    EXPECT_EQ(Sender(infos[1]), scales.Endpoint(1));
    EXPECT_EQ(Unpacked(infos[2].Addr), 0xEEEEEEEEu);
}

}  // namespace
}  // namespace scalink
