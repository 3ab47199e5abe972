// The exports around label files: SDK_ExecExportFileName (the packed label file), its reversal before
// a label data cache, and SDK_GetDataCache for the three label data types.
#include "integration/tables_fixture.h"
#include "label/packed_label_file.h"

namespace scalink::test {
namespace {

// A UTF-8 definition with a byte-order mark: a label row 10.25 x 10.75 mm numbered 8, a type 3
// element and a type 200 row. At 8 dots per mm the label is 82 x 86 dots, and the type 200 row
// ends at 81 x 85, the label's last column and row.
const std::string kDefinition = "\xEF\xBB\xBF" "ElementType1\tElementType2\tX\tY\tWidth\tHeight\tLableNo\r\n"
                                "0\t\t0\t0\t10.25\t10.75\t8\r\n"
                                "3\t\t1\t1\t2\t2\t\r\n"
                                "200\t3\t0\t0\t10.125\t10.625\t\r\n";

class LabelExportsTest : public TablesTest {
protected:
    // Splits the file by ReadPackedLabelFile; a file that is not packed gives no parts, so the
    // size checks below fail instead of reading past an empty result.
    std::vector<TMyBytes> Parts(const std::string& name) const
    {
        const std::string bytes = ReadFileBytes(dir_ / name);
        const auto parts = ReadPackedLabelFile(TMyBytes(bytes.begin(), bytes.end()));
        return parts ? *parts : std::vector<TMyBytes>{};
    }
};

// Copies the bytes into a string so they compare with text and file contents.
std::string Str(const TMyBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(LabelExportsTest, PackedLabelFileNestsWhenPackedTwice)
{
    WriteFileBytes(dir_ / "label.txt", kDefinition);
    EXPECT_EQ(SDK_ExecExportFileName(U16(dir_ / "label.txt").c_str()), 1);
    const auto parts = Parts("label.txt");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(Str(parts[0]), kDefinition);
    EXPECT_EQ(parts[1].size(), 256u);  // two records
    // The label row and the type 3 element are the two records; the type 200 row is not one. Byte
    // 15 of the label record holds the count.
    EXPECT_EQ(parts[1][15], 2);
    // 82 x 86 dots: whole bytes only, as the scale receives them.
    ASSERT_EQ(parts[2].size(), 82u * 86 / 8);
    // The last byte holds bits 7040 to 7047, inside row 85 (bits 6970 to 7051), the rectangle's
    // bottom edge, so all eight are set.
    EXPECT_EQ(parts[2].back(), 0xFF);

    // Packing an already packed file packs it again whole, so the new first part is the earlier
    // packed file.
    const std::string first = ReadFileBytes(dir_ / "label.txt");
    SDK_ExecExportFileName(U16(dir_ / "label.txt").c_str());
    const auto nested = Parts("label.txt");
    ASSERT_GE(nested.size(), 1u);
    EXPECT_EQ(Str(nested[0]), first);

    // A missing input gives 0 and no file is created in its place.
    EXPECT_EQ(SDK_ExecExportFileName(U16(dir_ / "missing.txt").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.txt"));
    EXPECT_EQ(SDK_ExecExportFileName(nullptr), 0);
}

TEST_F(LabelExportsTest, DataCacheOfEachLabelTypeIsTheDownloadsPackets)
{
    WriteFileBytes(dir_ / "label.txt", kDefinition);
    for (int32_t type : {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE}) {
        scales_[0].ClearReceived();
        ASSERT_EQ(std::get<0>(Last(RunTask(ptDown, type, U16(dir_ / "label.txt")))), 0u) << type;
        // The cache-<type> folder is not made beforehand, so the call must create it.
        const auto out = dir_ / ("cache-" + std::to_string(type)) / "out.bin";
        EXPECT_EQ(SDK_GetDataCacheW(U16(dir_ / "label.txt").c_str(), U16(out).c_str(), type), 1) << type;
        // The same packets as the download, but with device number 0.
        std::string expected;
        for (const auto& frame : scales_[0].Received()) {
            TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
            // Frames with these two commands are not part of the cache and are skipped.
            if (head.CMD == 0x6551 || head.CMD == 0x6552) continue;
            expected += Str(TSttpProtocol::Package(kSttpSign, 0, head.CMD, head.Param, head.PackageNO,
                                                   TSttpProtocol::GetData(frame.Frame)));
        }
        // Keeps the comparison from passing on two empty strings.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadFileBytes(out), expected) << type;
    }
    // Type 1 is not a label type: the call fails and writes nothing.
    EXPECT_EQ(SDK_GetDataCacheW(U16(dir_ / "label.txt").c_str(), U16(dir_ / "x.bin").c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.bin"));
}

TEST_F(LabelExportsTest, DataCacheTurnsAPackedFileBackIntoItsDefinitionInPlace)
{
    WriteFileBytes(dir_ / "plain.txt", kDefinition);
    WriteFileBytes(dir_ / "packed.txt", kDefinition);
    ASSERT_EQ(SDK_ExecExportFileName(U16(dir_ / "packed.txt").c_str()), 1);
    for (const char* name : {"plain.txt", "packed.txt"})
        EXPECT_EQ(SDK_GetDataCache((dir_ / name).string().c_str(), (dir_ / (std::string(name) + ".bin")).string().c_str(),
                                   SDK_DT_LABEL_FILE),
                  1);
    EXPECT_EQ(ReadFileBytes(dir_ / "plain.txt"), kDefinition) << "not packed: left as it is";
    const std::string unpacked = ReadFileBytes(dir_ / "packed.txt");
    EXPECT_EQ(unpacked.substr(0, 6), std::string("\xFF\xFE" "E\0l\0", 6));
    // The 3-byte UTF-8 mark is dropped, each remaining ASCII byte becomes two, and a 2-byte mark
    // leads.
    EXPECT_EQ(unpacked.size(), 2 + 2 * (kDefinition.size() - 3));
    // Both caches carry the label number and the same format; the label files differ as the files do.
    const std::string plainCache = ReadFileBytes(dir_ / "plain.txt.bin");
    const std::string packedCache = ReadFileBytes(dir_ / "packed.txt.bin");
    // The first 16 bytes are a packet head, whose Param is the label number 8 from the
    // definition's LableNo column.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(TMyBytes(packedCache.begin(), packedCache.begin() + 16)).Param, 8);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(TMyBytes(plainCache.begin(), plainCache.begin() + 16)).Param, 8);

    // A broken packed file (a count beyond its end) is no packed file: left alone.
    const std::string broken = std::string("\x50\0\0\0", 4) + kDefinition;
    WriteFileBytes(dir_ / "broken.txt", broken);
    // The result is not checked here; only the input's bytes must be unchanged.
    SDK_GetDataCache((dir_ / "broken.txt").string().c_str(), (dir_ / "broken.bin").string().c_str(), SDK_DT_LABEL);
    EXPECT_EQ(ReadFileBytes(dir_ / "broken.txt"), broken);
}

}  // namespace
}  // namespace scalink::test
