/*
 * Drives the UDP and TCP socket clients against simulated scales that record each request, answer
 * through per-command handlers and misbehave through faults such as silence, delay or truncation.
 * The tests cover resending on each silent wait, which address and port an answer is credited to,
 * a connected UDP client ignoring datagrams from elsewhere, the 8192-byte datagram limit, TCP
 * stream framing and recovery after a cut packet, and how CreateSocketClient picks a transport
 * from TcpConfig.ini in the current directory. The fixture shortens time-outs before each test so
 * silent waits end quickly.
 */
#include "protocol/socket_client.h"

#include "protocol/sttp_discovery.h"
#include "protocol/sttp_frame.h"
#include "protocol/tcp_client.h"
#include "protocol/udp_client.h"
#include "support/current_dir.h"
#include "support/forged_datagram.h"
#include "support/ip_address.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

using sim::TSimFault;
using sim::TSimRequest;
using sim::TSimScale;

// Command number for which the tests install handlers with SetHandler.
constexpr uint16_t kCmdTest = 0x1234;
// Wait passed to every receive; the Delay(100) faults stay under it, so a delayed answer still
// arrives within one wait.
constexpr int kWait = 200;

// A request without data whose Param is echoed in the reply, so a test can tell which request an
// answer belongs to.
TMyBytes TestRequest(uint16_t param = 0) { return TSttpProtocol::Package(kSttpSign, 0, kCmdTest, param, 0, TMyBytes{}); }

// Answers kCmdTest with `size` data bytes of 0xAB.
sim::TSimHandler AnswerWith(size_t size, int answers = 1)
{
    // The handler returns `answers` copies of one reply, all sent back for a single request.
    return [size, answers](TSimScale& scale, const TSimRequest& request) {
        return std::vector<TMyBytes>(answers, scale.Reply(request, kCmdTest, TMyBytes(size, 0xAB)));
    };
}

class SocketClient : public ::testing::Test {
protected:
    void SetUp() override { test::UseShortTimeOuts(); }
};

TEST_F(SocketClient, UdpResendsOnSilence)
{
    test::TestScales scales;
    scales[0].Faults().Add(TSimFault::Silence());
    TSDKUDPClientClass client(scales.Address16(0), 7001);

    // Three tries against a silent scale send the request three times and return empty.
    EXPECT_TRUE(client.GetData(TestRequest(), kWait, 3).empty());
    EXPECT_TRUE(scales[0].WaitForReceived(3, 1000));

    // ReceiveData: the request went out already; each silent wait sends it once more.
    scales[0].ClearReceived();
    EXPECT_TRUE(client.ReceiveData(TestRequest(7), kWait, 3, false).empty());
    EXPECT_TRUE(scales[0].WaitForReceived(3, 1000));
    const auto received = scales[0].Received();
    ASSERT_EQ(received.size(), 3u);
    // Every resend is byte for byte the request passed in.
    for (const auto& frame : received) EXPECT_EQ(frame.Frame, TestRequest(7));

    // The collecting forms also come back empty from a silent scale.
    EXPECT_TRUE(client.GetDatas(TestRequest(), kWait).empty());
    EXPECT_TRUE(client.GetDeviceData(TestRequest(), kWait).empty());
}

TEST_F(SocketClient, UdpAnswersAndSenders)
{
    test::TestScales scales(2);
    for (size_t i = 0; i < 2; ++i) scales[i].SetHandler(kCmdTest, AnswerWith(4));
    // The second scale answers later, so the arrival order is known.
    scales[1].Faults().Add(TSimFault::Delay(100));

    TSDKUDPClientClass first(scales.Address16(0), scales.Port(0));
    // Two tries are allowed, but the first answer ends the call.
    const TMyBytes answer = first.GetData(TestRequest(3), kWait, 2);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(answer).Param, 3);
    EXPECT_EQ(TSttpProtocol::GetData(answer), TMyBytes(4, 0xAB));

    // The section address reaches both scales; answers come back in arrival order, each labelled
    // with its own scale's address and port.
    TSDKUDPClientClass section(AddrToText(scales.SectionAddr()), scales.SectionPort());
    const TBytesPackDynArray all = section.GetDatas(TestRequest(), kWait);
    ASSERT_EQ(all.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(all[i].Addr, scales.Address16(i));
        EXPECT_EQ(all[i].Port, scales.Port(i));
    }

    // GetDeviceData names the client's own host and port, not the sender's.
    TSDKUDPClientClass one(AddrToText(scales.SectionAddr()), scales.SectionPort());
    const TBytesPackDynArray single = one.GetDeviceData(TestRequest(), kWait);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].Addr, AddrToText(scales.SectionAddr()));
    EXPECT_EQ(single[0].Port, scales.SectionPort());
}

// A task's client is connected to its scale: a datagram from another address (under Wine: from
// another port) reaches an unconnected client but never a connected one, which still gets its
// scale's answer.
TEST_F(SocketClient, ConnectedUdpHearsOnlyItsPeer)
{
    test::TestScales scales;
    scales[0].SetHandler(kCmdTest, AnswerWith(4));
    const TMyBytes forged = TSttpProtocol::Package(kSttpSign, 0, kCmdTest, 9, 0, TMyBytes(4, 0xEE));
    // The same exchange runs with an unconnected client, then with one connected to its scale.
    for (bool connected : {false, true}) {
        TSDKUDPClientClass client(scales.Address16(0), 7001);
        if (connected) {
            ASSERT_TRUE(client.ConnectToPeer());
        }
        EXPECT_EQ(client.ConnectedToPeer(), connected);
        scales[0].ClearReceived();
        // The scale records the request but stays silent, so the only datagram waiting is the
        // forged one.
        scales[0].Faults().Add(TSimFault::Silence());
        client.SendData(TestRequest(9));
        ASSERT_TRUE(scales[0].WaitForReceived(1, 1000));
        // The forged frame is aimed at the port the client sent from, as the scale saw it.
        const uint16_t clientPort = scales[0].Received()[0].PeerPort;
        test::SendFromElsewhere(AddrToText8(scales.SilentAddr()), clientPort, forged);
        TMyBytes answer;
        // The forged frame has the same command and Param 9, differing from the real answer only
        // in sender and data; the unconnected client accepts it as the answer.
        EXPECT_EQ(client.ReceiveDataInto(TestRequest(9), kWait, 1, answer), !connected);
        if (!connected) {
            EXPECT_EQ(answer, forged);
        }

        scales[0].Faults().Clear();
        // With the fault cleared, the second try resends and the scale's 0xAB data reaches the
        // connected client too.
        EXPECT_TRUE(client.ReceiveDataInto(TestRequest(9), kWait, 2, answer)) << "the resend is answered";
        EXPECT_EQ(TSttpProtocol::GetData(answer), TMyBytes(4, 0xAB));
    }
    // A port nobody listens on: each send's refusal is no answer, and the waits still run out.
    TSDKUDPClientClass nobody(AddrToText(scales.SilentAddr()), 7001);
    // Connecting a UDP socket succeeds without any answer from the peer.
    ASSERT_TRUE(nobody.ConnectToPeer());
    EXPECT_TRUE(nobody.GetData(TestRequest(), kWait / 4, 3).empty());
    // Text that is not an address cannot be connected.
    EXPECT_FALSE(TSDKUDPClientClass(u"no address", 7001).ConnectToPeer());
}

TEST_F(SocketClient, UdpDatagramCutTo8192Bytes)
{
    test::TestScales scales;
    scales[0].SetHandler(kCmdTest, AnswerWith(9000));
    TSDKUDPClientClass client(scales.Address16(0), 7001);
    // 9000 data bytes arrive as 8192: the datagram is cut to that size, not rejected.
    EXPECT_EQ(client.GetData(TestRequest(), kWait, 1).size(), 8192u);
}

TEST_F(SocketClient, TcpCutsTheStreamIntoPackets)
{
    test::TestScales scales;
    // Two answers in one go, one with data and one without: each read returns exactly one.
    scales[0].SetHandler(kCmdTest, [](TSimScale& scale, const TSimRequest& request) {
        // Success builds a frame with no data.
        return std::vector<TMyBytes>{scale.Reply(request, kCmdTest, TMyBytes(300, 1)), scale.Success(request)};
    });
    TSDKTCPClientClass client(scales.Address16(0), 7002);
    const TMyBytes first = client.GetData(TestRequest(5), kWait, 1);
    // 316 is 300 data bytes plus 16 bytes of framing, the same overhead as 116 for 100 bytes
    // below.
    EXPECT_EQ(first.size(), 316u);
    EXPECT_TRUE(TSttpProtocol::CheckPackage(first));
    const TMyBytes second = client.ReceiveData(TestRequest(5), kWait, 1, false);
    // ReceiveData without a send picks the success frame already in the stream, carrying the
    // scale's device number and the request's Param 5.
    EXPECT_EQ(second, TSttpProtocol::Package(kSttpSign, scales[0].DeviceNumber(), kCmdSuccess, 5, 0, TMyBytes{}));
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(scales[0].Received().size(), 1u) << "the second packet was already on its way: no resend";
}

TEST_F(SocketClient, TcpShortAnswerIsEmptyAndTheClientRecovers)
{
    test::TestScales scales;
    scales[0].SetHandler(kCmdTest, AnswerWith(100));
    // The header announces 100 data bytes; only 50 of them are sent, once.
    TSimFault cut = TSimFault::Truncate(14 + 50, kCmdTest);
    // Times = 1 cuts only the first answer, so the next comes whole.
    cut.Times = 1;
    scales[0].Faults().Add(cut);

    TSDKTCPClientClass client(scales.Address16(0), 7002);
    EXPECT_TRUE(client.GetData(TestRequest(), kWait, 1).empty());
    EXPECT_FALSE(client.Connected()) << "a cut packet leaves the stream unusable";

    // The next call reconnects and reads the full 116-byte frame.
    const TMyBytes whole = client.GetData(TestRequest(), kWait, 1);
    EXPECT_EQ(whole.size(), 116u);
    EXPECT_TRUE(client.Connected());
}

TEST_F(SocketClient, TcpSilenceAndRefusal)
{
    test::TestScales scales;
    scales[0].Faults().Add(TSimFault::Silence());
    TSDKTCPClientClass client(scales.Address16(0), 7002);
    // On TCP as well, each of the three silent waits sends the request again.
    EXPECT_TRUE(client.ReceiveData(TestRequest(), kWait, 3, false).empty());
    EXPECT_TRUE(scales[0].WaitForReceived(3, 1000)) << "each silent wait resends";
    EXPECT_TRUE(client.GetDatas(TestRequest(), kWait).empty());

    // A TCP client to the silent address never connects: every call returns empty.
    TSDKTCPClientClass nobody(AddrToText(scales.SilentAddr()), 7002);
    EXPECT_TRUE(nobody.GetData(TestRequest(), kWait, 2).empty());
    EXPECT_TRUE(nobody.GetDeviceData(TestRequest(), kWait).empty());
    nobody.SendData(TestRequest());  // swallowed
    EXPECT_FALSE(nobody.Connected());
}

TEST_F(SocketClient, TcpGetDeviceDataNamesTheClientsPeer)
{
    test::TestScales scales;
    TSDKTCPClientClass client(scales.Address16(0), 7002);
    // The identity request through GetDatas yields one entry, labelled with the client's own host
    // and port 7002 and holding a valid identity answer.
    const TBytesPackDynArray answers = client.GetDatas(IdentityRequest(), kWait);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Addr, scales.Address16(0));
    EXPECT_EQ(answers[0].Port, 7002);
    EXPECT_TRUE(IsValidIdentityAnswer(answers[0].Data));
}

TEST_F(SocketClient, TransportChosenAtEachCreation)
{
    test::TempDir dir;
    // A new temporary directory becomes the current one, so at first there is no TcpConfig.ini.
    test::ScopedCurrentDir cwd(dir.path());

    // Without the file the client is UDP and keeps the given port.
    auto udp = CreateSocketClient(u"127.0.0.1", 7001);
    EXPECT_NE(dynamic_cast<TSDKUDPClientClass*>(udp.get()), nullptr);
    EXPECT_EQ(udp->Port(), 7001);

    test::WriteFileBytes(dir / "TcpConfig.ini", "");
    auto tcp = CreateSocketClient(uint32_t{0x7F000001}, 7001);
    ASSERT_NE(dynamic_cast<TSDKTCPClientClass*>(tcp.get()), nullptr);
    EXPECT_EQ(tcp->Host(), u"127.0.0.1");
    EXPECT_EQ(tcp->Port(), 7002) << "the port argument is ignored";

    // A [tcp] port entry replaces 7002; the file is read again at this creation.
    test::WriteFileBytes(dir / "TcpConfig.ini", "[tcp]\nport=7100\n");
    EXPECT_EQ(CreateSocketClient(u"127.0.0.1", 0)->Port(), 7100);
}

}  // namespace
}  // namespace scalink
