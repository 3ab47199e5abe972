/*
 * Tests the STTP frame codec. Package builds frames and CheckPackage, GetHeadInfo and GetData read
 * them back. The frame layout is a 14-byte header, then the data, then a big-endian CRC-16/XMODEM
 * over the data. The header holds the sign, device number, package number, command, parameter,
 * 16-bit data length and a one-byte header checksum. The tests also pin down GetDeviceNumber,
 * which turns a 16-byte device text into a number, and IsDamagedFrame, which tells changed frames
 * apart from truncated ones.
 */
#include "protocol/sttp_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace scalink {
namespace {

// Turns text into bytes, one per character, with no terminator, so "SYNCSTTP" gives 8 bytes.
TMyBytes Ascii(const std::string& s) { return TMyBytes(s.begin(), s.end()); }

TEST(SttpFrame, Crc16XmodemCheckValue)
{
    const TMyBytes digits = Ascii("123456789");
    // 0x31C3 is the known CRC-16/XMODEM check value over the ASCII digits 1 to 9. The zero-length
    // case expects the initial value 0, so a null pointer with length 0 must not be read.
    EXPECT_EQ(Crc16Xmodem(digits.data(), digits.size()), 0x31C3);
    EXPECT_EQ(Crc16Xmodem(nullptr, 0), 0);
}

TEST(SttpFrame, Crc16XmodemMatchesTheBitwiseDefinitionAtEveryLength)
{
    TMyBytes data(600);
    // Fills the buffer with a varying byte pattern, so that every length from 0 to 600 covers both
    // table-driven and tail paths.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    for (size_t len = 0; len <= data.size(); ++len) {
        uint16_t expected = 0;
        for (size_t i = 0; i < len; ++i) {
            // This is the reference MSB-first definition: polynomial 0x1021, initial value 0, no
            // reflection and no final XOR.
            expected ^= static_cast<uint16_t>(data[i] << 8);
            for (int bit = 0; bit < 8; ++bit)
                expected = (expected & 0x8000) ? static_cast<uint16_t>((expected << 1) ^ 0x1021)
                                               : static_cast<uint16_t>(expected << 1);
        }
        ASSERT_EQ(Crc16Xmodem(data.data(), len), expected) << len;
    }
}

TEST(SttpFrame, PackageVectors)
{
    EXPECT_EQ(TSttpProtocol::Package(kSttpSign, 0, kCmdRecordCount, 0, 0, TMyBytes{}),
              (TMyBytes{0xF4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x65, 0x52, 0x00, 0x00, 0x00, 0x00, 0xAB}));

    TMyBytes identity{0xF4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x65, 0x51, 0x00, 0x00, 0x00, 0x08, 0xB2};
    const TMyBytes sync = Ascii("SYNCSTTP");
    identity.insert(identity.end(), sync.begin(), sync.end());
    identity.insert(identity.end(), {0x23, 0x24});
    EXPECT_EQ(TSttpProtocol::Package(kSttpSign, 0, kCmdIdentity, 0, 0, sync), identity);

    // All header fields big-endian at their offsets; the pointer form and the head-info form agree.
    const TMyBytes data{1, 2, 3};
    // Gives a 19-byte frame: a 14-byte header, 3 data bytes and a 2-byte CRC. The header checksum
    // at offset 13 is the low byte of the sum of bytes 0 to 12. That sum is 477 (0x1DD), so the
    // checksum is 0xDD.
    const TMyBytes packet = TSttpProtocol::Package(0x1234, 0x01020304, 0xABCD, 0x0506, 7, data.data(), 3);
    ASSERT_EQ(packet.size(), 19u);
    EXPECT_EQ(TMyBytes(packet.begin(), packet.begin() + 13),
              (TMyBytes{0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x07, 0xAB, 0xCD, 0x05, 0x06, 0x00, 0x03}));
    // The last field, 999, is a DataLen that Package ignores. The length written comes from the
    // data itself, which is why the frame still equals the one above.
    TSttpHeadInfo head{0x1234, 0x01020304, 7, 0xABCD, 0x0506, 999};
    EXPECT_EQ(TSttpProtocol::Package(head, data), packet);

    const TSttpHeadInfo parsed = TSttpProtocol::GetHeadInfo(packet);
    EXPECT_EQ(parsed.Sign, 0x1234);
    EXPECT_EQ(parsed.DeviceID, 0x01020304);
    EXPECT_EQ(parsed.PackageNO, 7);
    EXPECT_EQ(parsed.CMD, 0xABCD);
    EXPECT_EQ(parsed.Param, 0x0506);
    EXPECT_EQ(parsed.DataLen, 3);
    EXPECT_TRUE(TSttpProtocol::CheckPackage(packet));
    EXPECT_EQ(TSttpProtocol::GetData(packet), data);

    // A negative device number travels as its 32-bit pattern.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(TSttpProtocol::Package(kSttpSign, -2, 1, 0, 0, TMyBytes{})).DeviceID, -2);
}

TEST(SttpFrame, ShortAndMalformedInput)
{
    const TMyBytes packet = TSttpProtocol::Package(kSttpSign, 5, kCmdSuccess, 9, 0, Ascii("abcd"));

    // 13 bytes would hold every field but are not a header.
    const TMyBytes thirteen(packet.begin(), packet.begin() + 13);
    const TSttpHeadInfo zero = TSttpProtocol::GetHeadInfo(thirteen);
    EXPECT_EQ(zero.Sign, 0);
    EXPECT_EQ(zero.CMD, 0);
    EXPECT_EQ(zero.DeviceID, 0);
    EXPECT_FALSE(TSttpProtocol::CheckPackage(thirteen));
    EXPECT_TRUE(TSttpProtocol::GetData(TMyBytes{}).empty());

    // The full frame is 20 bytes, so lengths 15 and 16 end inside the data. GetData then gives
    // nothing rather than a partial payload.
    for (size_t len : {15u, 16u}) {
        TMyBytes cut(packet.begin(), packet.begin() + static_cast<long>(len));
        EXPECT_TRUE(TSttpProtocol::GetData(cut).empty()) << len;
    }

    struct Case {
        const char* name;
        size_t offset;  // byte to flip
        bool valid;
    };
    // The offsets are 13 for the checksum, 9 for the parameter's high byte, 15 for the second data
    // byte and 19 for the last CRC byte. A one-bit flip in any region must fail the check.
    for (const Case& c : {Case{"header checksum", 13, false}, Case{"header field", 9, false},
                          Case{"data byte", 15, false}, Case{"crc byte", 19, false}}) {
        TMyBytes bad = packet;
        bad[c.offset] ^= 0x01;
        EXPECT_EQ(TSttpProtocol::CheckPackage(bad), c.valid) << c.name;
    }
    // DataLen says 4, yet a 14-byte header with a correct checksum passes, because the check
    // follows the bytes actually present.
    EXPECT_TRUE(TSttpProtocol::CheckPackage(TMyBytes(packet.begin(), packet.begin() + 14)))
        << "a bare header whose checksum fits is valid";
}

TEST(SttpFrame, RealLengthWinsOverDataLen)
{
    TMyBytes packet = TSttpProtocol::Package(kSttpSign, 0, 1, 0, 0, Ascii("abcdef"));
    packet[12] = 2;                                  // DataLen now claims 2 bytes
    // DataLen falls from 6 to 2, so the byte sum falls by 4. Lowering the checksum by the same
    // amount keeps the header valid.
    packet[13] = static_cast<uint8_t>(packet[13] - 4);  // keep the header checksum right
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(packet).DataLen, 2);
    EXPECT_TRUE(TSttpProtocol::CheckPackage(packet));
    EXPECT_EQ(TSttpProtocol::GetData(packet), Ascii("abcdef"));
}

TEST(SttpFrame, DataLongerThan65535Bytes)
{
    TMyBytes data(65536 + 10);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    const TMyBytes packet = TSttpProtocol::Package(kSttpSign, 0, 1, 0, 0, data);
    // The 16 extra bytes are the 14-byte header plus the 2-byte CRC.
    ASSERT_EQ(packet.size(), data.size() + 16);
    // DataLen is 16 bits wide, so 65546 wraps to 65546 - 65536 = 10. The payload and CRC still
    // cover all the bytes.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(packet).DataLen, 10);
    const uint16_t crc = Crc16Xmodem(data.data(), data.size());
    EXPECT_EQ(packet[packet.size() - 2], crc >> 8);
    EXPECT_EQ(packet[packet.size() - 1], crc & 0xFF);
    EXPECT_TRUE(TSttpProtocol::CheckPackage(packet));
    EXPECT_EQ(TSttpProtocol::GetData(packet), data);
}

TEST(SttpFrame, DeviceNumberRule)
{
    struct Case {
        std::string deviceNo;  // padded with zero bytes to 16
        int32_t expected;
    };
    // These cases pin the rule. Surrounding blanks and control bytes are ignored, and only the
    // last 8 characters count. Those characters must parse wholly as a signed decimal, otherwise
    // the result is 0.
    const Case cases[] = {
        {"12345678", 12345678},
        {"  00000042  ", 42},
        {"SCALE-0012345678", 12345678},  // the last 8 characters
        {"AB99\t\r\n", 0},                // "AB99" is not a number
        {"ABC1234567", 0},                // the last 8 are "C1234567"
        {"", 0},
        {"-1234567", -1234567},
        {"12 45678", 0},
        {std::string("\x01\x02" "77", 4), 77},
    };
    for (const Case& c : cases) {
        uint8_t raw[16] = {};
        std::memcpy(raw, c.deviceNo.data(), std::min<size_t>(c.deviceNo.size(), 16));
        EXPECT_EQ(GetDeviceNumber(raw), c.expected) << c.deviceNo;
    }
}

TEST(SttpFrame, DamagedFramesAreThoseChangedOnTheWayNotThoseCutShort)
{
    const TMyBytes withData = TSttpProtocol::Package(kSttpSign, 7, 0x6520, 3, 0, TMyBytes{1, 2, 3, 4});
    const TMyBytes headerOnly = TSttpProtocol::Package(kSttpSign, 7, kCmdSuccess, 3, 0, TMyBytes{});
    const auto flipped = [](TMyBytes frame, size_t at) {
        frame[at] ^= 0x01;
        return frame;
    };
    const auto cut = [](const TMyBytes& frame, size_t len) { return TMyBytes(frame.begin(), frame.begin() + len); };
    struct Case {
        const char* what;
        TMyBytes frame;
        bool damaged;
    };
    // A frame counts as damaged only when it is complete but one of its checks fails. Frames cut
    // short and empty input are not damaged.
    const Case cases[] = {
        {"whole frame with data", withData, false},
        {"whole header-only frame", headerOnly, false},
        {"a header byte changed", flipped(withData, 9), true},
        {"the header checksum changed", flipped(headerOnly, 13), true},
        {"a data byte changed", flipped(withData, 15), true},
        {"a CRC byte changed", flipped(withData, withData.size() - 1), true},
        {"cut inside the data", cut(withData, 16), false},
        {"cut inside the header", cut(withData, 10), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDamagedFrame(c.frame.data(), c.frame.size()), c.damaged) << c.what;
}

TEST(SttpFrame, HeaderChecksumIsTheLowByteOfTheFirstThirteenBytesSum)
{
    // High bytes everywhere make every 16-bit lane of the sum carry.
    for (const uint16_t sign : {uint16_t{0}, uint16_t{0xFFFF}, kSttpSign}) {
        for (const int32_t device : {0, -1, 0x7F80FF01}) {
            for (const uint16_t param : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x1234}}) {
                // The all-0xFF fields push the 13-byte sum far past 255. The checksum must keep
                // just its low byte, not saturate or carry.
                const TMyBytes frame = TSttpProtocol::Package(sign, device, 0xFFEE, param, 0xFF, TMyBytes(300, 0xAB));
                unsigned sum = 0;
                for (size_t i = 0; i < 13; ++i) sum += frame[i];
                EXPECT_EQ(frame[13], static_cast<uint8_t>(sum)) << sign << " " << device << " " << param;
                EXPECT_TRUE(TSttpProtocol::CheckPackage(frame));
            }
        }
    }
}

}  // namespace
}  // namespace scalink
