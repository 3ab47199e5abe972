// The combined label cache (data type 8195): the pages and blocks the label downloads send to a scale,
// bare and back to back, then their three lengths; a packed label file as input, which stays as it
// is; inputs without lines, missing inputs and outputs that cannot be written.
#include "integration/tables_fixture.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <iterator>

namespace scalink::test {
namespace {

namespace fs = std::filesystem;

// A label of 16 x 8 mm (128 x 64 dots: a 1024-byte picture, four pages) numbered 300, eight device
// elements (nine records with the label's: two format pages) and a background rectangle.
std::string Definition()
{
    std::string text = "ElementType1\tElementType2\tX\tY\tWidth\tHeight\tLableNo\r\n0\t\t0\t0\t16\t8\t300\r\n";
    for (int i = 1; i <= 8; ++i) text += "5\t1\t" + std::to_string(i) + "\t1\t1\t1\t\r\n";
    text += "200\t3\t1\t1\t5\t5\t\r\n";
    return text;
}

// ASCII text as UTF-16 little-endian with its mark, the form label definition files are kept in.
std::string Utf16LE(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += {c, '\0'};
    return out;
}

std::string LE32(uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A host's stream into a byte vector; SDK_CALL, as the library calls them (stdcall on 32-bit Windows).
void SDK_CALL ClearBuffer(void* buffer) { static_cast<std::vector<unsigned char>*>(buffer)->clear(); }
int32_t SDK_CALL AppendToBuffer(void* buffer, const void* data, int32_t count)
{
    auto* bytes = static_cast<const unsigned char*>(data);
    auto* vector = static_cast<std::vector<unsigned char>*>(buffer);
    vector->insert(vector->end(), bytes, bytes + count);
    return count;
}

class LabelHttpCacheTest : public TablesTest {
protected:
    LabelHttpCacheTest() { fs::create_directory(in_); }

    fs::path Input(const std::string& name, const std::string& bytes) const
    {
        WriteFileBytes(in_ / name, bytes);
        return in_ / name;
    }
    // The data of every page or block the download of DataType sent for the file, back to back.
    std::string Downloaded(const fs::path& file, int32_t DataType, uint16_t Cmd)
    {
        scales_[0].ClearReceived();
        EXPECT_EQ(std::get<0>(Last(RunTask(ptDown, DataType, U16(file)))), 0u) << DataType;
        std::string data;
        for (const TFrame& frame : Received(Cmd)) data.append(frame.Data.begin(), frame.Data.end());
        return data;
    }
    size_t FilesIn(const fs::path& folder) const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path in_ = dir_ / "in";
};

TEST_F(LabelHttpCacheTest, PartsAreTheDownloadsBareAndTheTrailerTheirLengths)
{
    const fs::path file = Input("label.txt", Utf16LE(Definition()));
    const std::string format = Downloaded(file, SDK_DT_LABEL, 0xD525);
    const std::string background = Downloaded(file, SDK_DT_LABEL_BACKGROUND, 0xD526);
    const std::string labelFile = Downloaded(file, SDK_DT_LABEL_FILE, 0xD551);
    ASSERT_EQ(format.size(), 512u);
    ASSERT_EQ(background.size(), 1024u);
    ASSERT_EQ(labelFile.substr(0, 13), "ZEL_LB_NB_1.0");

    const fs::path out = dir_ / "web" / "labels.bin";
    ASSERT_EQ(SDK_GetHttpCacheW(U16(file).c_str(), U16(out).c_str(), SDK_DT_LABEL_CACHE), 1);
    const std::string cache = ReadFileBytes(out);
    ASSERT_EQ(cache.size(), 512 + 1024 + labelFile.size() + 12);
    EXPECT_EQ(cache.substr(0, 512), format);
    EXPECT_EQ(cache.substr(512, 1024), background);
    EXPECT_EQ(cache.substr(1536, labelFile.size()), labelFile);
    EXPECT_EQ(cache.substr(cache.size() - 12, 8), std::string("\x00\x02\x00\x00\x00\x04\x00\x00", 8));
    EXPECT_EQ(cache.substr(cache.size() - 4), LE32(static_cast<uint32_t>(labelFile.size())));

    // Nothing is left beside the input, which is read and not changed.
    EXPECT_EQ(FilesIn(in_), 1u);
    EXPECT_EQ(ReadFileBytes(file), Utf16LE(Definition()));

    // The same bytes into a host's stream, and through the 8-bit names.
    std::vector<unsigned char> buffer;
    TSDKHostStream stream{&buffer, &ClearBuffer, &AppendToBuffer};
    EXPECT_EQ(SDK_GetHttpStreamW(U16(file).c_str(), &stream, SDK_DT_LABEL_CACHE), 1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), cache);
    const fs::path narrow = dir_ / "narrow.bin";
    EXPECT_EQ(SDK_GetHttpCache(file.string().c_str(), narrow.string().c_str(), SDK_DT_LABEL_CACHE), 1);
    EXPECT_EQ(ReadFileBytes(narrow), cache);
    EXPECT_EQ(FilesIn(in_), 1u);
}

TEST_F(LabelHttpCacheTest, PackedLabelFileGivesItsDefinitionsCachesAndStaysPacked)
{
    // A UTF-8 definition: the packed file carries these bytes, and the label file part compresses them.
    const std::string definition = "\xEF\xBB\xBF" + Definition();
    const fs::path plain = Input("plain.txt", definition);
    const fs::path packed = Input("packed.txt", definition);
    ASSERT_EQ(SDK_ExecExportFileName(U16(packed).c_str()), 1);
    const std::string packedBytes = ReadFileBytes(packed);
    ASSERT_NE(packedBytes, definition);

    for (const fs::path& file : {plain, packed}) {
        ASSERT_EQ(SDK_GetHttpCacheW(U16(file).c_str(), U16(file.string() + ".bin").c_str(), SDK_DT_LABEL_CACHE), 1);
    }
    const std::string cache = ReadFileBytes(plain.string() + ".bin");
    EXPECT_EQ(ReadFileBytes(packed.string() + ".bin"), cache);
    EXPECT_EQ(ReadFileBytes(packed), packedBytes);
    EXPECT_EQ(cache.substr(1536, 13), "ZEL_LB_NB_1.0");
    EXPECT_EQ(cache.substr(cache.size() - 12, 8), std::string("\x00\x02\x00\x00\x00\x04\x00\x00", 8));
}

TEST_F(LabelHttpCacheTest, InputsWithoutLinesMissingInputsAndUnwritableOutputs)
{
    // No line: no label, so no format and no picture; the label file part still holds the (empty)
    // file: a header block and one payload block.
    for (const std::string& bytes : {std::string(), std::string("\xFF\xFE", 2)}) {
        SCOPED_TRACE(bytes.size());
        const fs::path file = Input("empty.txt", bytes);
        const fs::path out = dir_ / "empty.bin";
        ASSERT_EQ(SDK_GetHttpCacheW(U16(file).c_str(), U16(out).c_str(), SDK_DT_LABEL_CACHE), 1);
        const std::string cache = ReadFileBytes(out);
        ASSERT_EQ(cache.size(), 1024u + 12);
        EXPECT_EQ(cache.substr(0, 13), "ZEL_LB_NB_1.0");
        EXPECT_EQ(cache.substr(13, 2), std::string("\x00\x02", 2));
        EXPECT_EQ(cache.substr(1024), LE32(0) + LE32(0) + LE32(1024));
    }

    const fs::path file = Input("label.txt", Utf16LE(Definition()));
    const fs::path out = dir_ / "out.bin";
    EXPECT_EQ(SDK_GetHttpCacheW(U16(in_ / "missing.txt").c_str(), U16(out).c_str(), SDK_DT_LABEL_CACHE), 0);
    EXPECT_EQ(SDK_GetHttpCacheW(U16(in_).c_str(), U16(out).c_str(), SDK_DT_LABEL_CACHE), 0);
    // A file stands where the output's folder would have to be made.
    WriteFileBytes(dir_ / "blocker", "x");
    EXPECT_EQ(SDK_GetHttpCacheW(U16(file).c_str(), U16(dir_ / "blocker" / "c.bin").c_str(), SDK_DT_LABEL_CACHE), 0);
    // The parts alone are no cache.
    for (const int32_t part : {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE})
        EXPECT_EQ(SDK_GetHttpCacheW(U16(file).c_str(), U16(out).c_str(), part), 0) << part;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(FilesIn(in_), 2u);  // empty.txt, label.txt
}

}  // namespace
}  // namespace scalink::test
