// `scalesim --dump`: writers per data kind, the hexadecimal fallback, stale folders, failures, and the
// watch that dumps a scale once its records have settled.
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/sim_dumper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace scalink::sim {
namespace {

namespace fs = std::filesystem;

// Kinds of this test only, far from every data-type code.
constexpr int32_t kKindText = 900001;
constexpr int32_t kKindBroken = 900002;
constexpr int32_t kKindRaw = 900003;

void DumpAsText(TSimScale&, const TSimRecordStore::TRecords& records, const fs::path& folder)
{
    for (const auto& [key, record] : records)
        WriteDumpFile(folder / ("record-" + std::to_string(key) + ".txt"), record);
}
SCALESIM_DUMP_WRITER(kKindText, "texts", DumpAsText);

void DumpBroken(TSimScale&, const TSimRecordStore::TRecords&, const fs::path&)
{
    throw std::runtime_error("no picture");
}
SCALESIM_DUMP_WRITER(kKindBroken, "broken", DumpBroken);

TMyBytes Bytes(const std::string& text) { return TMyBytes(text.begin(), text.end()); }

TEST(SimDump, WritersFallbackStaleFoldersAndFailures)
{
    test::TestScales scales(1);
    TSimScale& scale = scales[0];
    test::TempDir dir;
    const fs::path scaleDir = dir / DumpFolderName(scale);

    scale.Store().Put(kKindText, 7, Bytes("seven"));
    scale.Store().Put(kKindRaw, 1, TMyBytes{0x00, 0xAB, 0x10});
    scale.Store().Put(kKindRaw, 300, TMyBytes{});
    EXPECT_TRUE(DumpScale(scale, dir.path()));
    EXPECT_EQ(test::ReadFileBytes(scaleDir / "texts" / "record-7.txt"), "seven");
    EXPECT_EQ(test::ReadFileBytes(scaleDir / ("kind-" + std::to_string(kKindRaw)) / "records.txt"),
              "key\tlength\tbytes\n1\t3\t00ab10\n300\t0\t\n");

    // A folder is replaced as a whole; a kind without records loses its folder.
    scale.Store().Erase(kKindText, 7);
    scale.Store().Put(kKindText, 8, Bytes("eight"));
    scale.Store().Clear(kKindRaw);
    EXPECT_TRUE(DumpScale(scale, dir.path()));
    EXPECT_FALSE(fs::exists(scaleDir / "texts" / "record-7.txt"));
    EXPECT_EQ(test::ReadFileBytes(scaleDir / "texts" / "record-8.txt"), "eight");
    EXPECT_FALSE(fs::exists(scaleDir / ("kind-" + std::to_string(kKindRaw))));

    // A failing writer costs only its own folder.
    std::vector<std::string> logged;
    scale.Store().Put(kKindBroken, 1, Bytes("x"));
    EXPECT_FALSE(DumpScale(scale, dir.path(), [&](const std::string& line) { logged.push_back(line); }));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no picture"), std::string::npos) << logged[0];
    EXPECT_FALSE(fs::exists(scaleDir / "broken"));
    EXPECT_TRUE(fs::exists(scaleDir / "texts" / "record-8.txt"));

    // A folder that cannot be made is a failure, not a crash.
    test::WriteFileBytes(dir / "file", "");
    EXPECT_FALSE(DumpScale(scale, dir / "file"));
}

// Waits (bounded) until path exists.
bool Appears(const fs::path& path)
{
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

TEST(SimDump, TheWatchDumpsChangesAndOnceMoreAtTheEnd)
{
    test::TestScales scales(2);
    test::TempDir dir;
    {
        TSimDumper dumper(scales.Simulator(), dir.path(), {}, 20);
        EXPECT_TRUE(fs::is_directory(dir / DumpFolderName(scales[0]))) << "every scale is dumped at the start";
        EXPECT_TRUE(fs::is_directory(dir / DumpFolderName(scales[1])));

        scales[1].Store().Put(kKindText, 1, Bytes("one"));
        EXPECT_TRUE(Appears(dir / DumpFolderName(scales[1]) / "texts" / "record-1.txt"));

        scales[0].Store().Put(kKindText, 2, Bytes("two"));
        dumper.Stop();
        EXPECT_EQ(test::ReadFileBytes(dir / DumpFolderName(scales[0]) / "texts" / "record-2.txt"), "two");
    }
}

}  // namespace
}  // namespace scalink::sim
