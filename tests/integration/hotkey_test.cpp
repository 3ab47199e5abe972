// Hotkeys and the hotkey file against an emulated scale: both key layouts, marker bytes and
// negative values, packets built with device number 0, the chunked file and its echo check.
#include "integration/tables_fixture.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

// Adds nothing to TablesTest and only names the suite.
class HotkeyTest : public TablesTest {};

// Data kinds given to RunTask: the hotkey table here, the raw hotkey file below.
constexpr int32_t kHotkey = 3;
constexpr int32_t kHotkeyFile = 12293;

TEST_F(HotkeyTest, EightDigitKeysRoundTrip)
{
    // Key 5 appears twice and 210 lies past the last key, 209. The stored table shows 123 for key
    // 5, so the later 999 row is not kept, and nothing is stored beyond index 209.
    const auto file = ImportFile("hk.txt", {"ButtonIndex", "Value"},
                                 {{"5", "123"}, {"209", "-3"}, {"5", "999"}, {"210", "7"}});
    // 210 keys of 8 bytes make 1680 bytes: six 256-byte packets and one of 144, so the total is 7.
    // The 9 reports are the start, one per packet and the end.
    const auto reports = RunTask(ptDown, kHotkey, file);
    EXPECT_EQ(reports.size(), 9u);
    EXPECT_EQ(reports[1], TTriple(1, 1, 7));
    EXPECT_EQ(Last(reports), TTriple(0, 7, 7));
    const auto frames = Received(0xD522);
    ASSERT_EQ(frames.size(), 7u);
    for (size_t p = 0; p < frames.size(); ++p) {
        EXPECT_EQ(frames[p].Head.Param, p);
        EXPECT_EQ(frames[p].Head.DeviceID, 0);  // built before the loop knows the device number
        EXPECT_EQ(frames[p].Data.size(), p < 6 ? 256u : 144u);
    }
    const auto keys = Stored(kHotkey);
    ASSERT_EQ(keys.size(), 210u);
    EXPECT_EQ(keys[5], (TMyBytes{0, 0, 0, 0x7B, 0, 0, 0, 0}));
    // -3 is stored with 3 in its second byte and the marker 0xAA in the last.
    EXPECT_EQ(keys[209], (TMyBytes{0, 3, 0, 0, 0, 0, 0, 0xAA}));
    EXPECT_EQ(keys[0], TMyBytes(8, 0));

    // The upload counts keys rather than packets, 210 of them, and writes a header line plus one
    // line per key.
    const auto up = RunTask(ptUp, kHotkey, ExportFile("hk_out.txt"));
    EXPECT_EQ(Last(up), TTriple(0, 210, 210));
    const auto lines = ExportLines("hk_out.txt");
    ASSERT_EQ(lines.size(), 211u);
    EXPECT_EQ(lines[0], "Index\tValue");
    // A key the file never named comes back as 0.
    EXPECT_EQ(lines[1], "0\t0");
    EXPECT_EQ(lines[6], "5\t123");
    EXPECT_EQ(lines[210], "209\t-3");
}

TEST_F(HotkeyTest, AnswersSentTwiceNeitherShiftNorRepeatKeys)
{
    // Every answer arrives twice: the copy of packet p's answer comes while the host waits for
    // packet p + 1's and must not be taken for it.
    scales_[0].Faults().Add(TSimFault::Duplicate(1.0, sim::TSimFaultSide::Answer));
    std::vector<std::vector<std::string>> rows;
    // Every value differs (key * 7 + 1), so a key that took its neighbour's answer would show in
    // the export.
    for (int key = 0; key < 210; ++key) rows.push_back({std::to_string(key), std::to_string(key * 7 + 1)});
    EXPECT_EQ(Last(RunTask(ptDown, kHotkey, ImportFile("hk.txt", {"ButtonIndex", "Value"}, rows))),
              TTriple(0, 7, 7));
    EXPECT_EQ(Received(0xD522).size(), 7u);
    EXPECT_EQ(Last(RunTask(ptUp, kHotkey, ExportFile("hk_out.txt"))), TTriple(0, 210, 210));
    const auto lines = ExportLines("hk_out.txt");
    ASSERT_EQ(lines.size(), 211u);
    // Each line is matched exactly, so a shifted, repeated or missing key fails here.
    for (int key = 0; key < 210; ++key)
        EXPECT_EQ(lines[static_cast<size_t>(key) + 1], std::to_string(key) + "\t" + std::to_string(key * 7 + 1));
}

TEST_F(HotkeyTest, SixDigitKeys)
{
    // The six-digit layout takes 4 bytes per key: 840 bytes go out as three 256-byte packets and
    // one of 72.
    UseSixDigitScale();
    const auto file = ImportFile("hk.txt", {"ButtonIndex", "Value"}, {{"5", "123"}, {"6", "1234567"}, {"7", "-3"}});
    EXPECT_EQ(Last(RunTask(ptDown, kHotkey, file)), TTriple(0, 4, 4));
    const auto frames = Received(0xD522);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3].Data.size(), 72u);
    // Bytes 20 to 31 are keys 5, 6 and 7 at 4 bytes each. 1234567 has seven digits, goes out as
    // zeros and reads back as 0.
    EXPECT_EQ(TMyBytes(frames[0].Data.begin() + 20, frames[0].Data.begin() + 32),
              (TMyBytes{0x00, 0x01, 0x23, 0x00, 0, 0, 0, 0, 0x00, 0x03, 0x00, 0xAA}));

    EXPECT_EQ(Last(RunTask(ptUp, kHotkey, ExportFile("hk_out.txt"))), TTriple(0, 210, 210));
    const auto lines = ExportLines("hk_out.txt");
    ASSERT_EQ(lines.size(), 211u);
    EXPECT_EQ(lines[6], "5\t123");
    EXPECT_EQ(lines[7], "6\t0");
    EXPECT_EQ(lines[8], "7\t-3");
}

TEST_F(HotkeyTest, StreamActionInATaskSendsNothing)
{
    // A stream action run as a task gives only its opening report, with the 210-key total, and no
    // frame.
    EXPECT_EQ(RunTask(ptStream, kHotkey, u""), (std::vector<TTriple>{{1, 0, 210}}));
    EXPECT_TRUE(Received(0xD522).empty());
}

TEST_F(HotkeyTest, BoardWithoutAKeyLayoutSendsNothing)
{
    // Board type 3 has no PLU-number layout, so neither keys nor note numbers can be encoded.
    sim::TSimIdentity identity = scales_[0].Identity();
    identity.BoardType = 3;
    scales_[0].SetIdentity(identity);
    const auto keys = ImportFile("hk.txt", {"ButtonIndex", "Value"}, {{"1", "5"}});
    const auto notes = ImportFile("n.txt", {"LFCode", "Value"}, {{"1", "a"}});
    // The keys report 210 as their total and the notes (data kind 5) report 0. Each action ends
    // with 293 before any packet is sent.
    EXPECT_EQ(Last(RunTask(ptDown, kHotkey, keys)), TTriple(293, 0, 210));
    EXPECT_EQ(Last(RunTask(ptUp, kHotkey, ExportFile("hk_out.txt"))), TTriple(293, 0, 210));
    EXPECT_EQ(Last(RunTask(ptDown, 5, notes)), TTriple(293, 0, 0));
    EXPECT_EQ(Last(RunTask(ptUp, 5, ExportFile("n_out.txt"))), TTriple(293, 0, 0));
    EXPECT_TRUE(Received(0xD522).empty());
    EXPECT_TRUE(Received(0x6521).empty());
    EXPECT_TRUE(Received(0xD531).empty());
    EXPECT_TRUE(Received(0x6531).empty());
}

TEST_F(HotkeyTest, ShortUploadAnswer)
{
    // An upload answer cut to 100 bytes ends the task with 275 before a single key is counted.
    scales_[0].Faults().Add(TSimFault::ShortData(100, 0x6521));
    EXPECT_EQ(Last(RunTask(ptUp, kHotkey, ExportFile("out.txt"))), TTriple(275, 0, 210));
}

TEST_F(HotkeyTest, FileInChunksThenDelete)
{
    // 2500 bytes go out as a header packet and three chunks, so the task counts 4.
    std::string content(2500, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    WriteFileBytes(dir_ / "keys.bin", content);
    const auto reports = RunTask(ptDown, kHotkeyFile, U16(dir_ / "keys.bin"));
    // Success here ends with progress 0 rather than the count.
    EXPECT_EQ(reports, (std::vector<TTriple>{{1, 0, 4}, {1, 1, 4}, {1, 2, 4}, {1, 3, 4}, {1, 4, 4}, {0, 0, 4}}));
    const auto frames = Received(0x4015);
    ASSERT_EQ(frames.size(), 4u);
    // The header carries the size 2500 (0x09C4), little-endian, after four zero bytes.
    EXPECT_EQ(frames[0].Data, (TMyBytes{0, 0, 0, 0, 0xC4, 0x09, 0, 0}));
    // Each chunk is a 4-byte little-endian index plus up to 1024 bytes, so the last holds 2500 -
    // 2048 = 452.
    EXPECT_EQ(frames[1].Data.size(), 1028u);
    EXPECT_EQ(frames[2].Data.size(), 1028u);
    EXPECT_EQ(frames[3].Data.size(), 456u);
    EXPECT_EQ(TMyBytes(frames[3].Data.begin(), frames[3].Data.begin() + 4), (TMyBytes{3, 0, 0, 0}));
    const auto stored = Stored(kHotkeyFile);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], TMyBytes(content.begin(), content.end()));

    // Deleting is a single packet of its own.
    EXPECT_EQ(RunTask(ptDel, kHotkeyFile), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_TRUE(Stored(kHotkeyFile).empty());
}

TEST_F(HotkeyTest, FileEchoFaults)
{
    WriteFileBytes(dir_ / "keys.bin", std::string(100, 'k'));
    TSDKTimeOutParams timeouts = ShortTimeOuts();
    // Only one try is allowed, so a retry cannot hide a bad echo.
    timeouts.GetParamTryCount = 1;
    SetTimeOutParams(timeouts);
    TSimFault wrongEcho;
    wrongEcho.Kind = sim::TSimFaultKind::PatchData;
    wrongEcho.Cmd = 0x4015;
    wrongEcho.Param = 1;
    wrongEcho.Bytes = {9};
    scales_[0].Faults().Add(wrongEcho);
    // Packet 1, the only chunk of the 100-byte file, is patched with byte 9, so its echo no longer
    // matches and the task ends with 263 at 2 of 2.
    EXPECT_EQ(Last(RunTask(ptDown, kHotkeyFile, U16(dir_ / "keys.bin"))), TTriple(263, 2, 2));

    scales_[0].Faults().Clear();
    // Answers cut to 3 bytes end the task with 260 at 1 of 2, before the chunk is through.
    TSimFault shortEcho = TSimFault::ShortData(3, 0x4015);
    scales_[0].Faults().Add(shortEcho);
    EXPECT_EQ(Last(RunTask(ptDown, kHotkeyFile, U16(dir_ / "keys.bin"))), TTriple(260, 1, 2));
}

}  // namespace
}  // namespace scalink::test
