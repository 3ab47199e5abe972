// The emulated scale's PLU table: records kept by PLU number in the scale's own layout, uploads by
// position, the count, delete, and the faults a transfer test needs.
#include "protocol/sttp_frame.h"
#include "protocol/udp_client.h"
#include "support/sim_scales.h"
#include "tools/scalesim/fault_layer.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

namespace scalink::sim {
namespace {

// The reply wait passed to each request. A single try is used, so a dropped reply shows up as
// empty.
constexpr int kWait = 200;

TMyBytes Request(uint16_t cmd, uint16_t param, const TMyBytes& data = {})
{
    // Requests go out with device number 0 and package number 0. Replies carry the scale's own
    // device number.
    return TSttpProtocol::Package(kSttpSign, 0, cmd, param, 0, data);
}

TMyBytes Record(std::initializer_list<uint8_t> head, uint8_t fill)
{
    // PLU records are 512 bytes. head overwrites the leading bytes that carry the PLU number, and
    // fill marks the rest so records can be told apart.
    TMyBytes record(512, fill);
    std::copy(head.begin(), head.end(), record.begin());
    return record;
}

class SimPLUTable : public ::testing::Test {
protected:
    void SetUp() override { test::UseShortTimeOuts(); }
    void UseIdentity(uint8_t boardType, uint16_t version)
    {
        TSimIdentity identity = scales_[0].Identity();
        identity.BoardType = boardType;
        identity.Version = version;
        scales_[0].SetIdentity(identity);
    }
    TMyBytes Ask(const TMyBytes& request) { return client_.GetData(request, kWait, 1); }
    static uint8_t Reason(const TMyBytes& answer)
    {
        const TMyBytes data = TSttpProtocol::GetData(answer);
        // Returns the one-byte error code of an error reply. It returns 0 for success, for other
        // commands, and for an empty answer, such as a dropped reply.
        return TSttpProtocol::GetHeadInfo(answer).CMD == kCmdError && data.size() == 1 ? data[0] : 0;
    }

    test::TestScales scales_{1};
    TSDKUDPClientClass client_{scales_.Address16(0), 7001};
};

TEST_F(SimPLUTable, KeepsRecordsByPLUNumberInTheScalesLayout)
{
    // 8 digits: the first four bytes, big-endian.
    const TMyBytes big = Record({0x00, 0x0F, 0x42, 0x40}, 0xA1);
    const TMyBytes small = Record({0x00, 0x00, 0x00, 0x07}, 0xB2);
    EXPECT_EQ(Ask(Request(0xD520, 4, big)),
              TSttpProtocol::Package(kSttpSign, scales_[0].DeviceNumber(), kCmdSuccess, 4, 0, TMyBytes{}));
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(Ask(Request(0xD520, 5, small))).CMD, kCmdSuccess);
    EXPECT_EQ(scales_[0].Store().Get(SDK_DT_PLU, 1000000), big);
    EXPECT_EQ(scales_[0].Store().Get(SDK_DT_PLU, 7), small);

    // Uploads ask by position, in PLU-number order; the count request counts them.
    EXPECT_EQ(TSttpProtocol::GetData(Ask(Request(0x6520, 0, {0, 1}))), small);
    const TMyBytes second = Ask(Request(0x6520, 1, {0, 1}));
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(second).CMD, 0x6520);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(second).Param, 1);
    EXPECT_EQ(TSttpProtocol::GetData(second), big);
    // Position 2 is past the two records, and the scale answers with error code 3.
    EXPECT_EQ(Reason(Ask(Request(0x6520, 2, {0, 1}))), 3);
    // The count reply is 20 bytes, beginning with the big-endian count 2.
    EXPECT_EQ(TSttpProtocol::GetData(Ask(Request(kCmdRecordCount, 0))),
              (TMyBytes{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    EXPECT_EQ(TSttpProtocol::GetHeadInfo(Ask(Request(0xD521, 0))).CMD, kCmdSuccess);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 0u);
}

TEST_F(SimPLUTable, SixDigitScalesReadBCDNumbers)
{
    UseIdentity(102, 0x20FF);
    // On this identity the first three bytes are read as BCD, so 0x12 0x34 0x56 becomes PLU
    // 123456.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(Ask(Request(0xD520, 0, Record({0x12, 0x34, 0x56}, 0)))).CMD, kCmdSuccess);
    EXPECT_TRUE(scales_[0].Store().Get(SDK_DT_PLU, 123456).has_value());
}

TEST_F(SimPLUTable, RefusesWhatItCannotStore)
{
    // A 511-byte record is refused with code 1. With the identity below, even a full 512-byte
    // record is refused with code 5.
    EXPECT_EQ(Reason(Ask(Request(0xD520, 0, TMyBytes(511, 0)))), 1);
    UseIdentity(3, 0x1500);
    EXPECT_EQ(Reason(Ask(Request(0xD520, 0, TMyBytes(512, 0)))), 5);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 0u);
}

TEST_F(SimPLUTable, EveryKthAnswerLost)
{
    const auto fault = ParseFault("drop,cmd=0xD520,every=3,skip=1");
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Every, 3);
    scales_[0].Faults().Add(*fault);
    std::vector<bool> answered;
    for (uint16_t i = 0; i < 8; ++i) answered.push_back(!Ask(Request(0xD520, i, Record({0, 0, 0, 1}, 0))).empty());
    // The first passes (skip), then every third of the rest is lost.
    EXPECT_EQ(answered, (std::vector<bool>{true, true, true, false, true, true, false, true}));
}

}  // namespace
}  // namespace scalink::sim
