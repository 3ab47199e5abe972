// Files sent as a size header and numbered chunks (TrueType slots, logo, advertisement, auto-mode
// form, image map), their deletes, the image map's upload and the zip file both ways, against an
// emulated scale, byte for byte.
#include "integration/file_transfer_fixture.h"

#include "items/file_chunks.h"
#include "tools/scalesim/file_transfer_kit.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class ImageFileTest : public FileTransferTest {};

struct FamilyMember {
    int32_t DataType;
    uint16_t DownCmd;
    uint16_t DelCmd;
};

const FamilyMember kFamily[] = {
    {35, 0x4015, 0x4014},   {36, 0x4016, 0x4014},   {37, 0x4017, 0x4014},
    {38, 0x4013, 0x4014},   {4103, 0x400C, 0x400D}, {4104, 0x400E, 0x400F},
    {4105, 0x4010, 0x4011}, {4106, 0x4018, 0x4019}, {40, 0x401A, 0x401B},
};

TEST_F(ImageFileTest, EveryMemberSendsHeaderAndNumberedChunks)
{
    // Every size on the first TrueType slot (its command also carries the hotkey file) and the logo;
    // a size with a short last chunk on every other member.
    for (const FamilyMember& member : kFamily) {
        const bool allSizes = member.DataType == 35 || member.DataType == 4103;
        for (const size_t size : {0, 1, 1024, 1025, 2500}) {
            if (!allSizes && size != 1025) continue;
            SCOPED_TRACE(std::to_string(member.DataType) + " size " + std::to_string(size));
            ForgetReceived();
            const std::string content = PatternBytes(size);
            const auto reports = RunTask(ptDown, member.DataType, PatternFile("file.bin", size));
            const auto total = static_cast<uint32_t>((size + 1023) / 1024 + 1);
            ASSERT_EQ(reports.size(), total + 2);
            EXPECT_EQ(reports[total], TTriple(1, total, total));
            EXPECT_EQ(Last(reports), TTriple(0, 0, total));

            const auto frames = Received(member.DownCmd);
            ASSERT_EQ(frames.size(), total);
            TMyBytes header;
            AppendLE32(header, 0);
            AppendLE32(header, static_cast<uint32_t>(size));
            EXPECT_EQ(frames[0].Data, header);
            for (uint32_t k = 1; k < total; ++k) {
                TMyBytes chunk;
                AppendLE32(chunk, k);
                const std::string piece = content.substr((k - 1) * 1024, 1024);
                chunk.insert(chunk.end(), piece.begin(), piece.end());
                EXPECT_EQ(frames[k].Data, chunk) << "chunk " << k;
                EXPECT_EQ(frames[k].Head.Param, k);
            }
            EXPECT_EQ(Held(member.DataType), Bytes(content));
        }
    }
}

TEST_F(ImageFileTest, DeletesAndTheSharedTrueTypeCommand)
{
    for (const FamilyMember& member : kFamily) {
        SCOPED_TRACE(member.DataType);
        sim::HoldFile(scales_[0], member.DataType, Bytes("held"));
        ForgetReceived();
        EXPECT_EQ(RunTask(ptDel, member.DataType), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
        const auto frames = Received(member.DelCmd);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_TRUE(frames[0].Data.empty());
        EXPECT_TRUE(Held(member.DataType).empty());
    }
    // The scale cannot tell the TrueType slots' deletes apart: one removes all four.
    for (const int32_t slot : {35, 36, 37, 38}) sim::HoldFile(scales_[0], slot, Bytes("held"));
    ASSERT_EQ(Last(RunTask(ptDel, 37)), TTriple(0, 1, 1));
    for (const int32_t slot : {35, 36, 37, 38}) EXPECT_TRUE(Held(slot).empty()) << slot;
}

TEST_F(ImageFileTest, MissingFileSendsNothing)
{
    // As for every import file: a missing one is read as none and nothing is sent.
    EXPECT_EQ(RunTask(ptDown, 4103, U16(dir_ / "none.bmp")), (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(RunTask(ptDown, 12288, U16(dir_ / "none.zip")), (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(Received(0x400C).empty() && Received(0x4001).empty());
}

TEST_F(ImageFileTest, ImageMapUploadHoldsExactlyTheMap)
{
    // Sizes around the 1020-byte pieces, and maps shorter than the byte-order mark the export file
    // was created with.
    for (const size_t size : {0, 1, 2, 3, 1020, 1021, 2500}) {
        SCOPED_TRACE(size);
        const std::string content = PatternBytes(size);
        ASSERT_EQ(Last(RunTask(ptDown, 40, PatternFile("map.bin", size))),
                  TTriple(0, 0, (size + 1023) / 1024 + 1));
        ForgetReceived();
        const auto total = static_cast<uint32_t>((size + 1019) / 1020 + 1);
        const auto reports = RunTask(ptUp, 40, ExportFile("map_out.bin"));
        EXPECT_EQ(reports.front(), TTriple(1, 0, 1));
        EXPECT_EQ(Last(reports), TTriple(0, total, total));
        EXPECT_EQ(ReadFileBytes(dir_ / "map_out.bin"), content);
        const auto requests = Received(0x6537);
        ASSERT_EQ(requests.size(), total);
        EXPECT_EQ(requests[0].Data, (TMyBytes{0, 0, 0, 0, 0, 4, 0, 0}));
        if (total > 1) {
            EXPECT_EQ(requests[1].Data, (TMyBytes{1, 0, 0, 0}));
        }
    }
}

TEST_F(ImageFileTest, ImageMapUploadShortPieceIsNoSuccess)
{
    ASSERT_EQ(Last(RunTask(ptDown, 40, PatternFile("map.bin", 2500))), TTriple(0, 0, 4));
    // The second piece carries 496 of its 1020 bytes: the map is short of its size.
    TSimFault onlySecond = TSimFault::ShortData(500, 0x6537);
    onlySecond.Param = 2;
    scales_[0].Faults().Add(onlySecond);
    EXPECT_EQ(Last(RunTask(ptUp, 40, ExportFile("map_out.bin"))), TTriple(260, 4, 4));
}

TEST_F(ImageFileTest, ZipDownloadUploadAndDelete)
{
    const std::string content = PatternBytes(1500);
    EXPECT_EQ(RunTask(ptDown, 12288, PatternFile("images.zip", 1500)),
              (std::vector<TTriple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 0, 2}}));
    const auto frames = Received(0x4001);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Data.size(), 4u + 1024u);
    EXPECT_EQ(TMyBytes(frames[0].Data.begin(), frames[0].Data.begin() + 8),
              (TMyBytes{0, 0, 0, 0, 0, 7, 14, 21}));
    EXPECT_EQ(frames[1].Data.size(), 4u + 476u);
    EXPECT_EQ(TMyBytes(frames[1].Data.begin(), frames[1].Data.begin() + 4), (TMyBytes{1, 0, 0, 0}));
    EXPECT_EQ(Held(12288), Bytes(content));

    // A UTF-8 code page with the name would give the export file a byte-order mark: not a zip's.
    ForgetReceived();
    const auto reports = RunTask(ptUp, 12288, ExportFile("back.zip") + u"?65001");
    EXPECT_EQ(reports, (std::vector<TTriple>{{1, 0, 1}, {1, 2, 4}, {1, 3, 4}, {1, 4, 4}, {0, 4, 4}}));
    EXPECT_EQ(ReadFileBytes(dir_ / "back.zip"), content);
    EXPECT_EQ(Received(0x5001).size(), 4u);

    EXPECT_EQ(RunTask(ptDel, 12288), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_TRUE(Held(12288).empty());
}

TEST_F(ImageFileTest, ZipUploadChecksItsMd5)
{
    ASSERT_EQ(Last(RunTask(ptDown, 12288, PatternFile("images.zip", 1024))), TTriple(0, 0, 1));
    // The size exchange, one chunk, one check: a check text that differs ends with 274.
    TSimFault wrongCheck;
    wrongCheck.Kind = sim::TSimFaultKind::PatchData;
    wrongCheck.Cmd = 0x5001;
    wrongCheck.Param = 2;
    wrongCheck.Value = 31;
    wrongCheck.Bytes = {'g'};
    scales_[0].Faults().Add(wrongCheck);
    EXPECT_EQ(RunTask(ptUp, 12288, ExportFile("back.zip")),
              (std::vector<TTriple>{{1, 0, 1}, {1, 2, 3}, {274, 3, 3}}));
    // An empty zip on the scale is a size of 0 and the check of nothing.
    scales_[0].Faults().Clear();
    ASSERT_EQ(Last(RunTask(ptDel, 12288)), TTriple(0, 1, 1));
    EXPECT_EQ(RunTask(ptUp, 12288, ExportFile("empty.zip")),
              (std::vector<TTriple>{{1, 0, 1}, {1, 2, 2}, {0, 2, 2}}));
    EXPECT_EQ(ReadFileBytes(dir_ / "empty.zip"), "");
}

}  // namespace
}  // namespace scalink::test
