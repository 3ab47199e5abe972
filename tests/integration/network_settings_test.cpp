// The clock, Wi-Fi and address items against an emulated scale: one packet each, its bytes, the
// reports, and the files that give nothing to send.
#include "integration/tables_fixture.h"

#include "items/device/ip_and_port_item.h"
#include "items/device/wifi_item.h"
#include "tools/scalesim/sim_scale.h"

#include <ctime>

namespace scalink::test {
namespace {

using sim::TSimFault;

// Data type numbers passed to RunTask; 13 is also the record kind the clock test reads back from
// the scale's store.
constexpr int32_t kTime = 13;
constexpr int32_t kWifi = 15;
constexpr int32_t kAddress = 31;

// Reads a byte that holds two decimal digits, one per nibble: 0x59 gives 5 * 10 + 9 = 59. The
// clock test uses it to rebuild the date that was sent.
int Bcd(uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

class NetworkSettingsTest : public TablesTest {
protected:
    // Writes a two-column import file with one row under the headers a and b. The counter gives
    // each file a new name, so a case in a loop never picks up an earlier case's file.
    std::u16string PairFile(const std::string& first, const std::string& second)
    {
        return ImportFile("pair" + std::to_string(++files_) + ".txt", {"a", "b"}, {{first, second}});
    }
    int files_ = 0;
};

TEST_F(NetworkSettingsTest, ClockIsThePCsTimeWithTheDeviceNumber)
{
    // The sent time must fall between these two readings of the PC clock, so the check holds
    // whenever the test runs.
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(RunTask(ptDown, kTime), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    const std::time_t after = std::time(nullptr);
    const auto frames = Received(kCmdClockSet);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Head.DeviceID, scales_[0].DeviceNumber());
    EXPECT_NE(frames[0].Head.DeviceID, 0);
    EXPECT_EQ(frames[0].Head.Param, 0);
    const TMyBytes& d = frames[0].Data;
    // The first six bytes are year, month, day, hour, minute and second, and the seventh is zero.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[6], 0);
    std::tm sent{};
    // The year byte counts from 2000 and tm_year counts from 1900, hence the 100. A tm_isdst of -1
    // lets mktime decide daylight saving for the local time.
    sent.tm_year = 100 + Bcd(d[0]), sent.tm_mon = Bcd(d[1]) - 1, sent.tm_mday = Bcd(d[2]);
    sent.tm_hour = Bcd(d[3]), sent.tm_min = Bcd(d[4]), sent.tm_sec = Bcd(d[5]);
    sent.tm_isdst = -1;
    const std::time_t when = std::mktime(&sent);
    EXPECT_GE(when, before);
    EXPECT_LE(when, after);
    // The scale keeps the same seven bytes as its record of kind 13, index 0.
    EXPECT_EQ(scales_[0].Store().Get(13, 0), d);
}

TEST_F(NetworkSettingsTest, WifiTextsAreCutAtThirtyBytes)
{
    struct Case {
        std::string ssid, key;
        TMyBytes first, second;
    };
    const std::string a29(29, 'a');
    // Each field is padded to 30 bytes when it is shorter and cut to 30 bytes when it is longer.
    // An empty key still takes its 30 bytes.
    const Case cases[] = {
        {"shop", "secret", Text("shop", 30), Text("secret", 30)},
        {"open", "", Text("open", 30), Text("", 30)},
        {std::string(40, 'x'), std::string(30, 'y'), Text(std::string(30, 'x')), Text(std::string(30, 'y'))},
        // A two-byte character at bytes 29 and 30 keeps its first byte only.
        {a29 + "\xC3\xA9z", "\xE6\x97\xA5", Text(a29 + "\xC3"), Text("\xE6\x97\xA5", 30)},
    };
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        EXPECT_EQ(RunTask(ptDown, kWifi, PairFile(c.ssid, c.key)),
                  (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 0, 1}}));
        const auto frames = Received(kCmdWifiDown);
        ASSERT_EQ(frames.size(), 1u) << c.ssid;
        // The packet is the SSID field followed directly by the key field.
        TMyBytes expected = c.first;
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(frames[0].Data, expected) << c.ssid;
        EXPECT_EQ(frames[0].Head.DeviceID, scales_[0].DeviceNumber());
    }
}

TEST_F(NetworkSettingsTest, AddressAndPortPayloads)
{
    struct Case {
        std::string address, port;
        std::string payload;
    };
    const Case cases[] = {
        {"192.168.1.200", "7002", "C0 A8 01 C8 1B 5A"}, {"0.0.0.0", "0", "00 00 00 00 00 00"},
        {"192.168.1", "7002", "00 00 00 00 1B 5A"},     {"192.168.1.256", "1", "00 00 00 00 00 01"},
        {"256.1.1.1", "1", "00 00 00 00 00 01"},        {"1.2.3.4.5", "1", "00 00 00 00 00 01"},
        {"1..3.4", "1", "00 00 00 00 00 01"},           {"a.b.c.d", "1", "00 00 00 00 00 01"},
        {" 10.0.0.1", "1", "00 00 00 00 00 01"},        {"10.0.0.1", "port", "0A 00 00 01 00 00"},
        {"10.0.0.1", "65535", "0A 00 00 01 FF FF"},     {"10.0.0.1", "70000", "0A 00 00 01 11 70"},
        {"10.0.0.1", "", "0A 00 00 01 00 00"},
    };
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        EXPECT_EQ(Last(RunTask(ptDown, kAddress, PairFile(c.address, c.port))), TTriple(0, 0, 1));
        const auto frames = Received(kCmdIPAndPortDown);
        ASSERT_EQ(frames.size(), 1u) << c.address;
        EXPECT_EQ(frames[0].Data, Hex(c.payload)) << c.address << " " << c.port;
    }
}

TEST_F(NetworkSettingsTest, NothingToSendEndsWithANamedCode)
{
    struct Case {
        std::string what;
        std::string file;  // "-": no file
        uint32_t code;
    };
    // A missing or empty file ends with 310. A header with no full row ends with 311.
    const Case cases[] = {
        {"no file", "-", 310},
        {"empty file", "", 310},
        {"header only", "ssid\tkey\r\n", 311},
        {"one cell", "ssid\tkey\r\nshop\r\n", 311},
    };
    // Both items read the same two-column file, so every case runs against each of them.
    for (int32_t type : {kWifi, kAddress}) {
        for (const Case& c : cases) {
            const auto file = dir_ / ("missing_" + std::to_string(files_++) + ".txt");
            if (c.file != "-") WriteFileBytes(file, c.file);
            EXPECT_EQ(RunTask(ptDown, type, U16(file)), (std::vector<TTriple>{{1, 0, 1}, {c.code, 0, 1}}))
                << type << " " << c.what;
        }
    }
    // None of the eight runs sent a packet to the scale.
    EXPECT_TRUE(Received(kCmdWifiDown).empty());
    EXPECT_TRUE(Received(kCmdIPAndPortDown).empty());
    // Line ends of LF alone read as well as CR LF.
    WriteFileBytes(dir_ / "lf.txt", "Address\tPort\n10.1.2.3\t80\n");
    EXPECT_EQ(Last(RunTask(ptDown, kAddress, U16(dir_ / "lf.txt"))), TTriple(0, 0, 1));
    ASSERT_EQ(Received(kCmdIPAndPortDown).size(), 1u);
    // Port 80 is 0x50, sent high byte first.
    EXPECT_EQ(Received(kCmdIPAndPortDown)[0].Data, Hex("0A 01 02 03 00 50"));
}

TEST_F(NetworkSettingsTest, RefusedOrShortAnswers)
{
    // The refusal is cleared before the clock run, so that run meets only the truncated clock
    // answer and ends at index 1.
    scales_[0].Faults().Add(TSimFault::Error(3, kCmdIPAndPortDown));
    EXPECT_EQ(Last(RunTask(ptDown, kAddress, PairFile("1.2.3.4", "5"))), TTriple(267, 0, 1));
    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::Truncate(12, kCmdClockSet));
    EXPECT_EQ(Last(RunTask(ptDown, kTime)), TTriple(276, 1, 1));
}

}  // namespace
}  // namespace scalink::test
