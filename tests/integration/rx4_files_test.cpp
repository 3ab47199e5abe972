// The RX4 items against an emulated scale: the hotkey file and the program sent as they are, the
// hotkey file fetched with its MD5, the hotkey table as bytes, and the parameter file both ways.
#include "integration/records_fixture.h"

#include "support/md5_digest.h"
#include "tools/scalesim/generic_handlers.h"
#include "tools/scalesim/scale_file_handlers.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

// The hotkey file goes out on 0x4002 and comes in on 0x5002. The program and the hotkey table both
// go out on 0x4005. The parameter file uses 0x4004 and 0x5004.
constexpr int32_t kHotkeyFile = SDK_DT_RX4_HOTKEY_FILE, kProgram = SDK_DT_RX4_PROGRAM;
constexpr int32_t kTable = SDK_DT_RX4_HOTKEY, kParameter = SDK_DT_RX4_PARAMETER;

// The bytes follow a fixed pattern of index and salt, so packages in the wrong order, or another
// item's content, fail the comparison.
TMyBytes Content(size_t size, uint8_t salt = 0)
{
    TMyBytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 256 + salt);
    return bytes;
}

std::string AsText(const TMyBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// The end is clamped to the size, so a last package shorter than size bytes compares against the
// file's tail.
TMyBytes Part(const TMyBytes& bytes, size_t from, size_t size)
{
    return TMyBytes(bytes.begin() + static_cast<ptrdiff_t>(from),
                    bytes.begin() + static_cast<ptrdiff_t>(std::min(bytes.size(), from + size)));
}

class Rx4FilesTest : public RecordsTest {
protected:
    // Writes the content as a file in dir_ and returns the path ExportFile gives for that name.
    std::u16string File(const std::string& name, const TMyBytes& content)
    {
        WriteFileBytes(dir_ / name, AsText(content));
        return ExportFile(name);
    }
};

TEST_F(Rx4FilesTest, HotkeyFileAndProgramSentAsTheyAre)
{
    // Each item pairs its data type with its send command and with the scale file kind the
    // emulator stores the result under.
    for (const auto& [dataType, cmd, kind] : {std::tuple{kHotkeyFile, uint16_t{0x4002}, int32_t{12289}},
                                              std::tuple{kProgram, uint16_t{0x4005}, int32_t{12290}}}) {
        for (const size_t size : {size_t{1}, size_t{1024}, size_t{1025}, size_t{2048}, size_t{2500}}) {
            scales_[0].ClearReceived();
            const TMyBytes content = Content(size, static_cast<uint8_t>(dataType));
            // Packages hold 1024 bytes, rounded up: 1 and 1024 bytes make 1 package, 1025 makes 2,
            // and 2500 makes 3.
            const auto packages = static_cast<uint32_t>((size + 1023) / 1024);
            const auto reports = RunTask(ptDown, dataType, File("keys.bin", content));
            EXPECT_EQ(Last(reports), TTriple(0, 0, packages)) << size;
            EXPECT_EQ(reports[reports.size() - 2], TTriple(1, packages, packages)) << size;
            const auto frames = Received(cmd);
            ASSERT_EQ(frames.size(), packages) << size;
            for (size_t k = 0; k < frames.size(); ++k) {
                EXPECT_EQ(frames[k].Head.Param, k);
                // Each frame's Param is its package index and its data the matching slice. The
                // last slice is not padded.
                EXPECT_EQ(frames[k].Data, Part(content, k * 1024, 1024)) << size << " " << k;
            }
            EXPECT_EQ(sim::ScaleFile(scales_[0], kind), content);
        }
    }
}

TEST_F(Rx4FilesTest, NothingToSendIsAnError)
{
    for (const int32_t dataType : {kHotkeyFile, kProgram, kTable}) {
        scales_[0].ClearReceived();
        // An empty file and a missing file both end with 320 before any package is sent.
        EXPECT_EQ(Last(RunTask(ptDown, dataType, File("empty.bin", {}))), TTriple(320, 0, 0));
        EXPECT_EQ(Last(RunTask(ptDown, dataType, ExportFile("missing.bin"))), TTriple(320, 0, 0));
        EXPECT_EQ(scales_[0].Received().size(), 2u);  // one identity request a task
    }
    // A table of blank lines only.
    EXPECT_EQ(Last(RunTask(ptDown, kTable, File("blank.txt", Text("  \r\n\t\r\n")))), TTriple(320, 0, 0));
}

TEST_F(Rx4FilesTest, HotkeyFileFetchedWithItsCheck)
{
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1024}, size_t{1025}, size_t{2500}}) {
        scales_[0].ClearReceived();
        const TMyBytes content = Content(size, 7);
        sim::SetScaleFile(scales_[0], 12289, content);
        // A fetch takes one step per 1024 bytes plus two more: an empty file still takes 2, and
        // 2500 bytes take 5. The text after "?" is not part of the written name, so the bytes land
        // in keys.bin.
        const auto steps = static_cast<uint32_t>((size + 1023) / 1024 + 2);
        EXPECT_EQ(Last(RunTask(ptUp, kHotkeyFile, ExportFile("keys.bin?65001"))), TTriple(0, steps, steps)) << size;
        EXPECT_EQ(ReadFileBytes(dir_ / "keys.bin"), AsText(content)) << size;
        EXPECT_EQ(Received(0x5002).size(), steps) << size;
    }
    // The MD5 step of 2500 bytes is step 4; its text's first digit becomes "X".
    scales_[0].Faults().Add(PatchAnswer(0x5002, "58", 4));
    // The patched check ends the task with 274 at step 5 of 5, yet the bytes already received stay
    // in the file.
    EXPECT_EQ(Last(RunTask(ptUp, kHotkeyFile, ExportFile("keys.bin"))), TTriple(274, 5, 5));
    EXPECT_EQ(ReadFileBytes(dir_ / "keys.bin"), AsText(Content(2500, 7)));
}

TEST_F(Rx4FilesTest, HotkeyTableAsBytes)
{
    // Header included, cells joined without tabs or line ends, blanks inside cells kept, a blank
    // line left out; 1500 bytes in all.
    const std::string filler(1500 - 17, 'x');
    // "KeyName 1Apples 2" is 17 bytes and the filler 1483, so the 1500 bytes go out as one package
    // of 1024 and one of 476. The reports count packages against the byte total.
    const std::string file = "Key\tName\r\n 1\tApples \r\n   \r\n2\t" + filler + "\r\n";
    const auto reports = RunTask(ptDown, kTable, File("table.txt", Text(file)));
    EXPECT_EQ(reports, (std::vector<TTriple>{{1, 0, 1500}, {1, 1, 1500}, {1, 2, 1500}, {0, 2, 1500}}));
    const auto frames = Received(0x4005);
    ASSERT_EQ(frames.size(), 2u);
    const std::string sent = AsText(frames[0].Data) + AsText(frames[1].Data);
    EXPECT_EQ(frames[0].Data.size(), 1024u);
    EXPECT_EQ(frames[1].Head.Param, 1);
    EXPECT_EQ(sent, "KeyName 1Apples 2" + filler);
}

TEST_F(Rx4FilesTest, ParameterFileDownloadPackages)
{
    struct Case {
        size_t size;
        std::vector<std::pair<std::string, std::pair<size_t, size_t>>> packages;  // head, file bytes [from, to)
    };
    // The first package opens with a four-byte head. Up to 1020 file bytes, the head is the size
    // and one package is enough: 1000 gives 00 00 03 E8, and even an empty file sends the head
    // alone. Above 1020, the head is 00 00 00 04 and the rest follows in 1024-byte packages, so
    // 2500 bytes split as 1020, 1024 and 456.
    const Case cases[] = {
        {0, {{"00 00 00 00", {0, 0}}}},
        {1, {{"00 00 00 01", {0, 1}}}},
        {1000, {{"00 00 03 E8", {0, 1000}}}},
        {1020, {{"00 00 03 FC", {0, 1020}}}},
        {1021, {{"00 00 00 04", {0, 1020}}, {"", {1020, 1021}}}},
        {1500, {{"00 00 00 04", {0, 1020}}, {"", {1020, 1500}}}},
        {2042, {{"00 00 00 04", {0, 1020}}, {"", {1020, 2042}}}},
        {2500, {{"00 00 00 04", {0, 1020}}, {"", {1020, 2044}}, {"", {2044, 2500}}}},
    };
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        const TMyBytes content = Content(c.size, 3);
        EXPECT_EQ(Last(RunTask(ptDown, kParameter, File("param.bin", content))),
                  TTriple(0, 0, static_cast<uint32_t>(c.packages.size())))
            << c.size;
        const auto frames = Received(0x4004);
        ASSERT_EQ(frames.size(), c.packages.size()) << c.size;
        for (size_t k = 0; k < frames.size(); ++k) {
            const auto& [head, range] = c.packages[k];
            TMyBytes expected = Hex(head);
            const TMyBytes part = Part(content, range.first, range.second - range.first);
            expected.insert(expected.end(), part.begin(), part.end());
            // A later package is 1024 bytes, zeros after the file's end.
            if (k > 0) expected.resize(1024, 0);
            EXPECT_EQ(frames[k].Data, expected) << c.size << " " << k;
        }
    }
    // The scale keeps what it got: a single package exactly, several with the last one's padding.
    EXPECT_EQ(sim::ScaleFile(scales_[0], 19).size(), 1020u + 2048u);
    // The scale file holds the last case, 2500 bytes: 1020 bytes from the first package plus two
    // full 1024-byte packages, zero-filled to 3068.
    EXPECT_EQ(sim::ScaleFile(scales_[0], 19), [&] {
        TMyBytes kept = Content(2500, 3);
        kept.resize(1020 + 2048, 0);
        return kept;
    }());
    // A missing parameter file fails with 258 after one package is counted, not with the 320 the
    // other items give.
    EXPECT_EQ(Last(RunTask(ptDown, kParameter, ExportFile("nofile.bin"))), TTriple(258, 1, 1));
}

TEST_F(Rx4FilesTest, ParameterFileFetched)
{
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1024}, size_t{1025}, size_t{2500}}) {
        scales_[0].ClearReceived();
        const TMyBytes content = Content(size, 9);
        sim::SetScaleFile(scales_[0], 19, content);
        // The size step is a package of its own even for an empty file.
        const auto packages = std::max<uint32_t>(1, static_cast<uint32_t>((size + 1023) / 1024));
        // Each package fetched is one 0x5004 request, and the written file matches byte for byte.
        EXPECT_EQ(Last(RunTask(ptUp, kParameter, ExportFile("param.bin"))), TTriple(0, packages, packages)) << size;
        EXPECT_EQ(ReadFileBytes(dir_ / "param.bin"), AsText(content)) << size;
        EXPECT_EQ(Received(0x5004).size(), packages) << size;
    }
    // An answer for another package is waited past, then given up.
    TSimFault stale = TSimFault::StaleParam(0x5004);
    // Only the answer for package 1 is stale. The 2500 bytes from the loop are still on the scale,
    // so the task stops at 263 with 2 of 3.
    stale.Param = 1;
    scales_[0].Faults().Add(stale);
    EXPECT_EQ(Last(RunTask(ptUp, kParameter, ExportFile("param.bin"))), TTriple(263, 2, 3));
}

TEST_F(Rx4FilesTest, UploadFaults)
{
    struct Case {
        int32_t dataType;
        TSimFault fault;
        TTriple last;
        size_t kept;  // bytes of the export file confirmed before the failure
    };
    // The fault hits the answer that follows the given number of answers to its command.
    auto skip = [](TSimFault fault, int steps) {
        fault.Skip = steps;
        return fault;
    };
    const Case cases[] = {
        // The hotkey file reports another command at the index it has reached (0).
        {kHotkeyFile, skip(TSimFault::Error(2, 0x5002), 2), {266, 0, 5}, 1024},
        {kHotkeyFile, TSimFault::ShortData(3, 0x5002), {260, 1, 1}, 0},
        {kHotkeyFile, skip(TSimFault::Drop(0x5002), 1), {280, 2, 5}, 0},
        {kParameter, skip(TSimFault::Error(1, 0x5004), 1), {265, 2, 3}, 1024},
        {kParameter, TSimFault::ShortData(3, 0x5004), {260, 1, 1}, 0},
        {kParameter, TSimFault::Drop(0x5004), {280, 1, 1}, 0},
    };
    // Both scale files hold the same 2500 bytes, so each case's kept bytes are a prefix of one
    // content.
    const TMyBytes content = Content(2500, 5);
    sim::SetScaleFile(scales_[0], 12289, content);
    sim::SetScaleFile(scales_[0], 19, content);
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        EXPECT_EQ(Last(RunTask(ptUp, c.dataType, ExportFile("up.bin"))), c.last) << c.dataType;
        // After a failure the file holds only bytes confirmed before it: the full first package of
        // 1024, or nothing.
        EXPECT_EQ(ReadFileBytes(dir_ / "up.bin"), AsText(Part(content, 0, c.kept))) << c.dataType;
    }
}

// Actions the items do not have end at once with 257, nothing sent: no deletes, and no upload of
// the download-only program and hotkey table.
TEST_F(Rx4FilesTest, ActionsTheItemsDoNotHave)
{
    scales_[0].ClearReceived();
    for (const auto& [action, dataType] : {std::pair{ptUp, kProgram}, std::pair{ptUp, kTable}, std::pair{ptDel, kHotkeyFile},
                                           std::pair{ptDel, kProgram}, std::pair{ptDel, kTable}, std::pair{ptDel, kParameter}}) {
        EXPECT_EQ(Last(RunTask(action, dataType, ExportFile("up.bin"))), TTriple(257, 0, 0)) << action << " " << dataType;
    }
    EXPECT_EQ(scales_[0].Received().size(), 6u);  // one identity request a task
}

TEST_F(Rx4FilesTest, DownloadFaults)
{
    // 2500 bytes make 3 packages for the hotkey file, the program and the parameter file alike.
    const std::u16string file = File("keys.bin", Content(2500));
    struct Case {
        int32_t dataType;
        TSimFault fault;
        TTriple last;
    };
    auto second = [](TSimFault fault) {
        fault.Skip = 1;
        return fault;
    };
    // As in the uploads, error answers give 264 plus the scale's number: 2 gives 266, 3 gives 267
    // and 1 gives 265. A dropped first answer gives 280 with one package counted.
    const Case cases[] = {
        {kHotkeyFile, second(TSimFault::Error(2, 0x4002)), {266, 2, 3}},
        {kProgram, TSimFault::Drop(0x4005), {280, 1, 3}},
        {kParameter, second(TSimFault::Error(3, 0x4004)), {267, 2, 3}},
        {kTable, second(TSimFault::Error(1, 0x4005)), {265, 2, 2002}},
    };
    // The table sends the cells a and b followed by the 2000 x's, 2002 bytes in two packages. Its
    // reports carry the byte total, so 2002 appears in its case.
    const std::u16string table = File("table.txt", Text("a\tb\r\n" + std::string(2000, 'x')));
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        EXPECT_EQ(Last(RunTask(ptDown, c.dataType, c.dataType == kTable ? table : file)), c.last) << c.dataType;
    }
    scales_[0].Faults().Clear();
    // The hotkey send command now gets stale answers first, and the task gives up with 263 after
    // one package.
    scales_[0].SetHandler(0x4002, sim::StaleThenAckHandler(20));
    EXPECT_EQ(Last(RunTask(ptDown, kHotkeyFile, file)), TTriple(263, 1, 3));
}

}  // namespace
}  // namespace scalink::test
