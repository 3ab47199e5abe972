// The advertisement text and the configuration file against an emulated scale: packets byte by
// byte, the round trip of the file, and the answers that end a transfer.
#include "integration/tables_fixture.h"

#include "items/device/advertising_item.h"
#include "items/device/config_item.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

constexpr int32_t kAdvert = 11;
constexpr int32_t kConfig = 49;

class AdvertConfigTest : public TablesTest {
protected:
    // Writes the bytes to the test directory unchanged, with no header row or tabs as ImportFile
    // adds, and returns the path as UTF-16, the form RunTask takes.
    std::u16string BinaryFile(const std::string& name, const std::string& bytes)
    {
        WriteFileBytes(dir_ / name, bytes);
        return U16(dir_ / name);
    }
};

// The i / 256 term keeps the bytes from repeating every 256: i = 256 gives 1792 + 1 = 0x701, low
// byte 0x01, where i = 0 gives 0x00, so a chunk shifted by 256 bytes would not compare equal.
std::string Pattern(size_t size)
{
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}

TEST_F(AdvertConfigTest, AdvertisementPacket)
{
    struct Case {
        std::string cell;
        std::string head;  // bytes 2..4: lines and length
        std::string text;  // from byte 5
    };
    // A 300-byte cell is cut to 251 bytes, so the five header bytes and the text fill exactly the
    // 256-byte packet.
    const std::string a300(300, 'a');
    const Case cases[] = {
        {"Hello", "01 00 05", "Hello"},
        {"L1{$0D}L2", "02 00 05", "L1\rL2"},
        {"{$0D}{$0A}{$09}", "02 00 03", "\r\n\t"},
        {"", "00 00 00", ""},
        {a300, "01 00 FB", a300.substr(0, 251)},
    };
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        const auto file = ImportFile("ad.txt", {"Other", "adcontent"}, {{"x", c.cell}});
        // Every case reports code 1 for indices 0 and 1 of a total of 1, then completion code 0.
        EXPECT_EQ(RunTask(ptDown, kAdvert, file), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 0, 1}}));
        const auto frames = Received(kCmdAdvertisingDown);
        ASSERT_EQ(frames.size(), 1u);
        TMyBytes expected = Hex("AA 55 " + c.head);
        expected.insert(expected.end(), c.text.begin(), c.text.end());
        // Every advertisement packet is zero-padded to 256 bytes, whatever the text length.
        expected.resize(256, 0);
        EXPECT_EQ(frames[0].Data, expected) << c.cell;
    }

    // A header alone sends the empty text; a file without lines sends nothing.
    scales_[0].ClearReceived();
    EXPECT_EQ(Last(RunTask(ptDown, kAdvert, ImportFile("h.txt", {"ADContent"}, {}))), TTriple(0, 0, 1));
    // Only the header-only run sends a frame; the empty file ends with 310, so one frame is
    // expected across both runs.
    EXPECT_EQ(Last(RunTask(ptDown, kAdvert, BinaryFile("none.txt", ""))), TTriple(310, 0, 1));
    const auto frames = Received(kCmdAdvertisingDown);
    ASSERT_EQ(frames.size(), 1u);
    TMyBytes empty(256, 0);
    empty[0] = 0xAA, empty[1] = 0x55;
    EXPECT_EQ(frames[0].Data, empty);
}

TEST_F(AdvertConfigTest, ConfigFileRoundTripIsExact)
{
    const std::string content = Pattern(1500);
    // The 1500 bytes go out as three frames: a first frame with index 0 and the size, then 1024
    // bytes, then the remaining 476. Each data frame starts with its 4-byte index.
    EXPECT_EQ(RunTask(ptDown, kConfig, BinaryFile("config.bin", content)),
              (std::vector<TTriple>{{1, 0, 3}, {1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {0, 0, 3}}));
    const auto frames = Received(kCmdConfigDown);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Data, Hex("00 00 00 00 DC 05 00 00"));
    TMyBytes second = Hex("01 00 00 00"), third = Hex("02 00 00 00");
    second.insert(second.end(), content.begin(), content.begin() + 1024);
    third.insert(third.end(), content.begin() + 1024, content.end());
    EXPECT_EQ(frames[1].Data, second);
    EXPECT_EQ(frames[2].Data, third);
    // The last frame's head Param carries its index, here 2.
    EXPECT_EQ(frames[2].Head.Param, 2);

    // The upload's total is 1 until the first answer arrives, then 3. The first request carries
    // 1024 in the same place where the download carried the file size.
    EXPECT_EQ(RunTask(ptUp, kConfig, ExportFile("got.bin")),
              (std::vector<TTriple>{{1, 0, 1}, {1, 2, 3}, {1, 3, 3}, {0, 3, 3}}));
    EXPECT_EQ(ReadFileBytes(dir_ / "got.bin"), content);
    const auto requests = Received(kCmdConfigUp);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Data, Hex("00 00 00 00 00 04 00 00"));
    EXPECT_EQ(requests[2].Data, Hex("02 00 00 00"));

    // Files shorter than the byte-order mark the export file starts with come back exact too.
    for (const std::string small : {"", "\x01", "ab", "abc"}) {
        if (!small.empty()) ASSERT_EQ(Last(RunTask(ptDown, kConfig, BinaryFile("s.bin", small))), TTriple(0, 0, 2));
        else EXPECT_EQ(Last(RunTask(ptDel, kConfig)), TTriple(0, 1, 1));
        EXPECT_EQ(Last(RunTask(ptUp, kConfig, ExportFile("s_out.bin"))), small.empty() ? TTriple(0, 1, 1) : TTriple(0, 2, 2));
        EXPECT_EQ(ReadFileBytes(dir_ / "s_out.bin"), small);
    }
}

TEST_F(AdvertConfigTest, ConfigFaults)
{
    // Nothing is sent for a missing or empty file: it would replace the scale's configuration.
    EXPECT_EQ(Last(RunTask(ptDown, kConfig, U16(dir_ / "missing.bin"))), TTriple(310, 0, 1));
    EXPECT_EQ(Last(RunTask(ptDown, kConfig, BinaryFile("empty.bin", ""))), TTriple(310, 0, 1));
    EXPECT_TRUE(Received(kCmdConfigDown).empty());

    const auto file = BinaryFile("c.bin", Pattern(2000));
    ASSERT_EQ(Last(RunTask(ptDown, kConfig, file)), TTriple(0, 0, 3));
    // A short echo on the download stops the transfer with 260 at index 1, after the first packet
    // was acknowledged.
    TSimFault shortEcho = TSimFault::ShortData(3, kCmdConfigDown);
    scales_[0].Faults().Add(shortEcho);
    EXPECT_EQ(RunTask(ptDown, kConfig, file), (std::vector<TTriple>{{1, 0, 3}, {260, 1, 3}}));

    TSDKTimeOutParams timeouts = ShortTimeOuts();
    // One try per request keeps the run short when the patched answer is refused.
    timeouts.GetParamTryCount = 1;
    SetTimeOutParams(timeouts);
    for (uint16_t cmd : {kCmdConfigDown, kCmdConfigUp}) {
        scales_[0].Faults().Clear();
        TSimFault wrongEcho;
        wrongEcho.Kind = sim::TSimFaultKind::PatchData;
        wrongEcho.Cmd = cmd;
        // The answer for Param 1 gets byte 9 patched into it. Both directions must then end with
        // 263 at index 2 of 3.
        wrongEcho.Param = 1;
        wrongEcho.Bytes = {9};
        scales_[0].Faults().Add(wrongEcho);
        const TTriple last = Last(cmd == kCmdConfigDown ? RunTask(ptDown, kConfig, file)
                                                        : RunTask(ptUp, kConfig, ExportFile("up.bin")));
        EXPECT_EQ(last, TTriple(263, 2, 3)) << cmd;
    }

    scales_[0].Faults().Clear();
    // An error answer ends the download with 266 at index 1. A short answer on the upload ends it
    // with 260 while the total is still 1.
    scales_[0].Faults().Add(TSimFault::Error(2, kCmdConfigDown));
    EXPECT_EQ(Last(RunTask(ptDown, kConfig, file)), TTriple(266, 1, 3));
    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::ShortData(7, kCmdConfigUp));
    EXPECT_EQ(Last(RunTask(ptUp, kConfig, ExportFile("up2.bin"))), TTriple(260, 1, 1));
}

}  // namespace
}  // namespace scalink::test
