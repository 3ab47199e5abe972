// The weight, the log archive and the database file against an emulated scale: export files byte
// for byte, the steps each size takes, and the faults that must never end in 0.
#include "integration/records_fixture.h"

#include "support/md5_digest.h"
#include "tools/scalesim/scale_file_handlers.h"
#include "tools/scalesim/weight_handlers.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

// Commands whose received frames the tests inspect: the archive length request, the numbered
// archive chunk requests, and the database file requests.
constexpr uint16_t kArchiveLength = 0x5005, kArchiveChunk = 0x5006, kDatabase = 0x65F2;

// Byte i is i * 7 + i / 251, taken mod 256. Moving on by 256 bytes adds 1792, a multiple of 256,
// plus 1 or 2 from the division. So no byte equals the one 256 bytes before it, and data written
// at a wrong offset cannot match.
TMyBytes Content(size_t size)
{
    TMyBytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Lets a byte buffer be compared with what ReadFileBytes returns, which the tests compare as a
// string.
std::string AsText(const TMyBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ScaleFilesTest : public RecordsTest {};

TEST_F(ScaleFilesTest, WeightLine)
{
    struct Case {
        TMyBytes payload;
        std::string line;
    };
    // When the second byte is 1, the signed 32-bit value at bytes 2 to 5 is negated, so 0x3E8
    // gives -1000. When it is 0, 0xFFFFFFFF is read signed and gives -1. A five-byte payload lacks
    // the value's last byte.
    const Case cases[] = {
        {Hex("01 01 00 00 03 E8"), "-1000"}, {Hex("01 00 00 00 03 E8"), "1000"},
        {Hex("03 00 FF FF FF FF"), "-1"},    {Hex("01 01 80 00 00 00"), "2147483648"},  // negated in 64 bits
        {Hex("00 00 00 00 03 E8"), "-----"},                                            // not stable
        {Hex("01 00 00 00 03"), "-----"},                                               // too short
    };
    for (const Case& c : cases) {
        scales_[0].Store().Put(sim::kKindWeight, 0, c.payload);
        // Each weight read is one step: a start report, then a final 0 at 1 of 1.
        EXPECT_EQ(RunTask(ptUp, SDK_DT_SCALE_WEIGHT, ExportFile("w.txt")),
                  (std::vector<TTriple>{{1, 0, 1}, {0, 1, 1}}));
        EXPECT_EQ(ExportLines("w.txt"), (std::vector<std::string>{"Weight", c.line}));
    }
    // Error code 2 on the weight command 0x6561 ends with 266 at 0 of 1.
    scales_[0].Faults().Add(TSimFault::Error(2, 0x6561));
    EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_SCALE_WEIGHT, ExportFile("w.txt"))), TTriple(266, 0, 1));
    // A download sends nothing.
    scales_[0].ClearReceived();
    // A download of the weight gives only its start report, with a total of 0, and sends no weight
    // command.
    EXPECT_EQ(RunTask(ptDown, SDK_DT_SCALE_WEIGHT, ExportFile("w.txt")), (std::vector<TTriple>{{1, 0, 0}}));
    EXPECT_TRUE(Received(0x6561).empty());
}

TEST_F(ScaleFilesTest, LogArchiveBySize)
{
    struct Case {
        size_t size;
        uint32_t steps;  // the final total
        size_t chunks;
    };
    // Chunks are 2048 bytes, so their number is the size divided by 2048 and rounded up (4097
    // gives 3). The steps are one length request plus one per chunk. A size of 0 takes only the
    // length step and leaves an empty file.
    const Case cases[] = {{0, 1, 0}, {100, 2, 1}, {2048, 2, 1}, {4096, 3, 2}, {4097, 4, 3}};
    for (const Case& c : cases) {
        scales_[0].ClearReceived();
        const TMyBytes archive = Content(c.size);
        sim::SetScaleFile(scales_[0], sim::kKindLogArchive, archive);
        EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_LOG_FILE_ZIP, ExportFile("logs.zip"))),
                  TTriple(0, c.steps, c.steps))
            << c.size;
        // The scale pads its last chunk: the file is a whole number of chunks, without a mark.
        TMyBytes expected = archive;
        // A 100-byte archive becomes one 2048-byte chunk, so the file ends with 1948 zero bytes.
        expected.resize(c.chunks * 2048, 0);
        EXPECT_EQ(ReadFileBytes(dir_ / "logs.zip"), AsText(expected)) << c.size;
        const auto chunks = Received(kArchiveChunk);
        ASSERT_EQ(chunks.size(), c.chunks);
        // Each chunk request carries its 1-based number in four bytes. The string built here only
        // holds for numbers up to 9, which covers the three chunks at most.
        for (size_t k = 0; k < chunks.size(); ++k)
            EXPECT_EQ(chunks[k].Data, Hex("00 00 00 0" + std::to_string(k + 1)));
        EXPECT_EQ(Received(kArchiveLength).size(), 1u);
    }
}

TEST_F(ScaleFilesTest, LogArchiveFaultsNeverEndInSuccess)
{
    // 5000 bytes make three chunks (2048, 2048 and 904) and four steps, with the length request
    // first.
    sim::SetScaleFile(scales_[0], sim::kKindLogArchive, Content(5000));
    // Skip is how many matching answers pass unharmed before the fault applies. Times is set as
    // well, to 1 unless another value is given.
    auto at = [](TSimFault fault, int skip, int times = 1) {
        fault.Skip = skip;
        fault.Times = times;
        return fault;
    };
    struct Case {
        const char* what;
        TSimFault fault;
        TTriple last;
    };
    // ShortData(4 + 2047) on the first chunk leaves one byte less than a full chunk after its
    // four-byte number. 4 + 903 on the third chunk is one byte short of the 904 left of the
    // archive. Both end with 260. A chunk number of 9 ends with 2, the same code as silence.
    const Case cases[] = {
        {"error answer to the length", TSimFault::Error(1, kArchiveLength), {265, 1, 2}},
        {"error answer to a chunk", at(TSimFault::Error(2, kArchiveChunk), 1), {266, 3, 4}},
        {"chunk short of the archive", at(TSimFault::ShortData(4 + 2047, kArchiveChunk), 0), {260, 2, 4}},
        {"last chunk short of the archive's rest",
         at(TSimFault::ShortData(4 + 903, kArchiveChunk), 2),
         {260, 4, 4}},
        {"length without its number", TSimFault::ShortData(3, kArchiveLength), {260, 1, 2}},
        {"a chunk number beyond the steps", at(PatchAnswer(kArchiveChunk, "00 00 00 09"), 0), {2, 1, 4}},
        {"silence", at(TSimFault::Drop(kArchiveChunk), 1, -1), {2, 3, 4}},
        {"the same chunk again", at(PatchAnswer(kArchiveChunk, "00 00 00 01"), 1), {0, 4, 4}},
    };
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_LOG_FILE_ZIP, ExportFile("logs.zip"))), c.last) << c.what;
    }
}

TEST_F(ScaleFilesTest, DatabaseFileWithItsCheck)
{
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1024}, size_t{2500}}) {
        scales_[0].ClearReceived();
        const TMyBytes file = Content(size);
        sim::SetScaleFile(scales_[0], sim::kKindDatabase, file);
        // Database chunks are 1024 bytes: 2500 bytes need (2500 + 1023) / 1024 = 3 chunks, and 0
        // bytes need none.
        const auto chunks = static_cast<uint32_t>((size + 1023) / 1024);
        // Only db.bin is read back, so the text after "?" is not part of the written file's name.
        const auto reports = RunTask(ptUp, SDK_DT_FILE_DB, ExportFile("db.bin?65001"));
        EXPECT_EQ(Last(reports), TTriple(0, chunks + 2, chunks)) << size;
        EXPECT_EQ(reports.size(), chunks + 3u) << size;  // start, chunks, MD5, end
        EXPECT_EQ(ReadFileBytes(dir_ / "db.bin"), AsText(file)) << size;
        const auto frames = Received(kDatabase);
        ASSERT_EQ(frames.size(), chunks + 2u);
        // Each request's Param is its position: 0 for the size, 1 up to the chunk count for the
        // chunks, and one more for the MD5 check. Each request carries the single byte 1.
        for (size_t k = 0; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].Head.Param, k);
            EXPECT_EQ(frames[k].Data, TMyBytes{1});
        }
    }
}

TEST_F(ScaleFilesTest, DatabaseFaults)
{
    // 2500 bytes put the chunks at Params 1 to 3 (1024, 1024 and 452 bytes) and the MD5 at Param
    // 4, which is where each fault below is aimed.
    sim::SetScaleFile(scales_[0], sim::kKindDatabase, Content(2500));
    auto at = [](TSimFault fault, uint16_t param) {
        fault.Param = param;
        return fault;
    };
    struct Case {
        const char* what;
        TSimFault fault;
        TTriple last;
        size_t written;  // bytes in the export file
    };
    // A last chunk of 451 bytes, one short of 452, leaves only the first two chunks (2048 bytes).
    // Error code 5 ends with 269. A stale Param on the first chunk ends with 263 before anything
    // is written.
    const Case cases[] = {
        // The whole file is written before the check fails.
        {"MD5 that differs", at(PatchAnswer(kDatabase, "58"), 4), {274, 5, 3}, 2500},
        {"last chunk short", at(TSimFault::ShortData(451, kDatabase), 3), {260, 4, 3}, 2048},
        {"size without its number", at(TSimFault::ShortData(2, kDatabase), 0), {260, 1, 1}, 0},
        {"error answer", at(TSimFault::Error(5, kDatabase), 2), {269, 3, 3}, 1024},
        {"silence", at(TSimFault::Drop(kDatabase), 2), {2, 3, 3}, 1024},
        {"older Param", at(TSimFault::StaleParam(kDatabase), 1), {263, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_FILE_DB, ExportFile("db.bin"))), c.last) << c.what;
        EXPECT_EQ(ReadFileBytes(dir_ / "db.bin").size(), c.written) << c.what;
    }
}

TEST_F(ScaleFilesTest, ExportFolderThatCannotBeCreated)
{
    // A plain file stands where the folder would have to be created, so the job ends with 262 at 0
    // of 0.
    WriteFileBytes(dir_ / "plain", "a file, not a folder");
    EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_FILE_DB, ExportFile("plain/db.bin"))), TTriple(262, 0, 0));
}

}  // namespace
}  // namespace scalink::test
