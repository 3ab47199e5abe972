// The touch-screen parameter and hotkey files against an emulated scale: the packets of a download,
// the round trip, the MD5 check of an upload, and answers that must not end as a success.
#include "integration/tables_fixture.h"

#include "items/device/touch_file_item.h"
#include "support/md5_digest.h"
#include "tools/scalesim/sim_scale.h"

#include <cstring>

namespace scalink::test {
namespace {

using sim::TSimFault;

constexpr int32_t kTouchParams = 12291;
constexpr int32_t kTouchHotkeys = 12292;

std::string Pattern(size_t size)
{
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + i / 251);
    return bytes;
}

std::string Md5(const std::string& bytes)
{
    return Md5Hex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class TouchFilesTest : public TablesTest {
protected:
    std::u16string File(const std::string& name, const std::string& bytes)
    {
        WriteFileBytes(dir_ / name, bytes);
        return U16(dir_ / name);
    }
};

TEST(TouchFileMd5, KnownDigests)
{
    EXPECT_EQ(Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(TouchFilesTest, DownloadPacketsAndRoundTrip)
{
    struct Case {
        int32_t type;
        uint16_t down;
        size_t size;
        std::string sizeBytes;
        std::vector<size_t> chunks;
    };
    const Case cases[] = {
        {kTouchParams, kCmdTouchParamDown, 2500, "00 00 09 C4", {1024, 1024, 452}},
        {kTouchHotkeys, kCmdTouchHotkeyDown, 2048, "00 00 08 00", {1024, 1024}},
        {kTouchParams, kCmdTouchParamDown, 1, "00 00 00 01", {1}},
    };
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        const std::string content = Pattern(c.size);
        const auto total = static_cast<uint32_t>(c.chunks.size() + 2);
        std::vector<TTriple> reports;
        for (uint32_t i = 0; i <= total; ++i) reports.emplace_back(1, i, total);
        reports.emplace_back(0, total, total);
        EXPECT_EQ(RunTask(ptDown, c.type, File("touch.bin", content)), reports) << c.size;

        const auto frames = Received(c.down);
        ASSERT_EQ(frames.size(), total) << c.size;
        EXPECT_EQ(frames[0].Data, Hex(c.sizeBytes));
        size_t offset = 0;
        for (size_t k = 0; k < c.chunks.size(); ++k) {
            EXPECT_EQ(frames[k + 1].Head.Param, k + 1);
            EXPECT_EQ(frames[k + 1].Data, Text(content.substr(offset, c.chunks[k]))) << c.size << " chunk " << k;
            offset += c.chunks[k];
        }
        EXPECT_EQ(frames.back().Data, Text(Md5(content)));

        // Back from the scale byte for byte, also when the file name asks for a byte-order mark.
        for (const char* suffix : {"", "?65001"}) {
            std::vector<TTriple> up{{1, 0, 1}};
            for (uint32_t i = 1; i <= total; ++i) up.emplace_back(1, i, total);
            up.emplace_back(0, total, total);
            const std::u16string name = ExportFile("up.bin") + std::u16string(suffix, suffix + std::strlen(suffix));
            EXPECT_EQ(RunTask(ptUp, c.type, name), up) << c.size << suffix;
            EXPECT_EQ(ReadFileBytes(dir_ / "up.bin"), content) << c.size << suffix;
        }
    }
}

TEST_F(TouchFilesTest, FailuresAreNeverReportedAsSuccess)
{
    const auto file = File("t.bin", Pattern(3000));  // size packet, 3 chunks, MD5: 5 packets
    // A refused chunk stops the download with the refusal's code at the packets confirmed so far.
    TSimFault refuse = TSimFault::Error(3, kCmdTouchParamDown);
    refuse.Param = 2;
    scales_[0].Faults().Add(refuse);
    EXPECT_EQ(RunTask(ptDown, kTouchParams, file), (std::vector<TTriple>{{1, 0, 5}, {1, 1, 5}, {1, 2, 5}, {267, 2, 5}}));
    EXPECT_EQ(Received(kCmdTouchParamDown).size(), 3u);

    // A short answer to the download ends it with code 2.
    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::Truncate(12, kCmdTouchParamDown));
    EXPECT_EQ(Last(RunTask(ptDown, kTouchParams, file)), TTriple(2, 1, 5));

    scales_[0].Faults().Clear();
    ASSERT_EQ(Last(RunTask(ptDown, kTouchParams, file)), TTriple(0, 5, 5));
    // An MD5 that does not match the bytes received.
    TSimFault wrongMd5;
    wrongMd5.Kind = sim::TSimFaultKind::PatchData;
    wrongMd5.Cmd = kCmdTouchParamUp;
    wrongMd5.Param = 4;
    wrongMd5.Bytes = {'x'};
    scales_[0].Faults().Add(wrongMd5);
    EXPECT_EQ(Last(RunTask(ptUp, kTouchParams, ExportFile("bad.bin"))), TTriple(274, 5, 5));

    // The upload answered with another command.
    scales_[0].Faults().Clear();
    scales_[0].SetHandler(kCmdTouchParamUp, [](sim::TSimScale& scale, const sim::TSimRequest& request) {
        return std::vector<TMyBytes>{scale.Success(request)};
    });
    EXPECT_EQ(Last(RunTask(ptUp, kTouchParams, ExportFile("other.bin"))), TTriple(275, 1, 2));

    // Nothing is sent for a missing or empty file.
    EXPECT_EQ(Last(RunTask(ptDown, kTouchHotkeys, U16(dir_ / "none.bin"))), TTriple(310, 0, 1));
    EXPECT_EQ(Last(RunTask(ptDown, kTouchHotkeys, File("empty.bin", ""))), TTriple(310, 0, 2));
    EXPECT_TRUE(Received(kCmdTouchHotkeyDown).empty());
}

}  // namespace
}  // namespace scalink::test
