// The five HTTP cache exports: which data types each takes, host streams, encodings of the input,
// failures, and calls side by side on several threads.
#include "support/plu_files.h"
#include "support/temp_dir.h"
#include "unit/httpcache/host_streams.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace scalink {
namespace {

namespace fs = std::filesystem;
using test::TabFile;
using test::VectorHostStream;

// A PLU text with a Chinese name and a note-style text, valid for every accepted data type.
const std::string kPLUText =
    "LFCode\tName1\tValue\tButtonIndex\r\n"
    "1\t\xE8\x8B\xB9\xE6\x9E\x9C\t11\t3\r\n"
    "2\tPear\t-3\t4\r\n";

// Converts UTF-8 to UTF-16 for the string-stream export; a lead byte of E0 or above starts a
// three-byte sequence and C0 or above a two-byte one, so every result fits one UTF-16 unit.
std::u16string Utf16(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        size_t len = 1;
        if (c >= 0xE0) {
            // Keeps the low 4 bits of the lead byte and the low 6 bits of each continuation byte.
            cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0) {
            cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            len = 2;
        }
        out.push_back(static_cast<char16_t>(cp));
        i += len;
    }
    return out;
}

class HttpCacheExports : public ::testing::Test {
protected:
    // Runs the wide file export into one fixed output path, removing any earlier result first, so
    // the bytes read back can only come from this call.
    TMyBytes FileCache(const fs::path& in, int32_t dataType)
    {
        const fs::path out = dir_ / "file-cache.bin";
        fs::remove(out);
        EXPECT_EQ(1, SDK_GetHttpCacheW(in.u16string().c_str(), out.u16string().c_str(), dataType));
        const std::string bytes = test::ReadFileBytes(out);
        return TMyBytes(bytes.begin(), bytes.end());
    }
    fs::path Input(const std::string& name, const std::string& content)
    {
        // Reusing a name overwrites that input, which the loops below rely on as they rewrite the
        // same files for each type.
        test::WriteFileBytes(dir_ / name, content);
        return dir_ / name;
    }
    // The input folder holds only what the test put there: no temporary file stays behind.
    size_t FilesInDir() const
    {
        // Counts only the entries directly inside the folder; the per-thread subfolders would each
        // count as one.
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()));
    }

    test::TempDir dir_;
};

TEST_F(HttpCacheExports, EveryFormOfTheSameTextGivesTheSameBytes)
{
    // The reference for each type is the file cache built from UTF-8 with a mark; every other form
    // and every other export must reproduce it byte for byte.
    for (const int32_t type : {SDK_DT_PLU, SDK_DT_HOTKEY, SDK_DT_NOTE1, SDK_DT_NOTE4}) {
        SCOPED_TRACE(type);
        const TMyBytes expected =
            FileCache(Input("utf8.txt", test::EncodeForm(kPLUText, test::TextForm::Utf8Bom)), type);
        ASSERT_FALSE(expected.empty());
        for (const auto form : {test::TextForm::Utf16LE, test::TextForm::Utf16BE}) {
            EXPECT_EQ(FileCache(Input("form.txt", test::EncodeForm(kPLUText, form)), type), expected);
        }
        // Without a mark the file is in the system's code page: the text as that code page holds it
        // (all of it where that is UTF-8; "?" for the Chinese name in Windows-1252).
        EXPECT_EQ(FileCache(Input("ansi.txt", test::EncodeForm(kPLUText, test::TextForm::NoMark)), type),
                  FileCache(Input("held.txt", test::EncodeForm(test::AsSystemCodePageHolds(kPLUText),
                                                               test::TextForm::Utf8Bom)),
                            type));

        // The stream exports read the UTF-16 LE file; the folder count taken before the calls
        // proves that neither leaves a temporary file behind.
        const fs::path in = Input("stream.txt", test::EncodeForm(kPLUText, test::TextForm::Utf16LE));
        const size_t files = FilesInDir();
        VectorHostStream wide;
        wide.Data = {9, 9, 9};  // emptied first
        EXPECT_EQ(1, SDK_GetHttpStreamW(in.u16string().c_str(), &wide.Stream, type));
        EXPECT_EQ(wide.Data, expected);
        // One Clear shows that the stream is emptied once before it is written.
        EXPECT_EQ(wide.Clears, 1);

        VectorHostStream narrow;
        // The narrow export takes a pointer to the stream pointer, while the wide export takes the
        // stream itself.
        TSDKHostStream* const pointer = &narrow.Stream;
        EXPECT_EQ(1, SDK_GetHttpStream(in.string().c_str(), &pointer, type));
        EXPECT_EQ(narrow.Data, expected);
        EXPECT_EQ(FilesInDir(), files);

        VectorHostStream text;
        // The string stream gets the same text as UTF-16 without a mark.
        EXPECT_EQ(1, SDK_GetStringStream(Utf16(kPLUText).c_str(), &text.Stream, type));
        EXPECT_EQ(text.Data, expected);
    }
}

TEST_F(HttpCacheExports, StringStreamReadsItsTextFromTheFirstByte)
{
    // A mark at the start of the string lands in front of the first column name, which then
    // matches nothing: LFCode stays zero, Name1 is still read.
    VectorHostStream marked;
    ASSERT_EQ(1, SDK_GetStringStream(u"\xFEFFLFCode\tName1\r\n7\tA\r\n", &marked.Stream, SDK_DT_PLU));
    // 512 bytes is one record; byte 3 is where LFCode 7 would show and byte 13 is where Name1's A
    // lands.
    ASSERT_EQ(marked.Data.size(), 512u);
    EXPECT_EQ(marked.Data[3], 0);
    EXPECT_EQ(marked.Data[13], 'A');

    VectorHostStream empty;
    empty.Data = {1};
    // A null string counts as empty text: the call succeeds, and the stream is cleared once and
    // never written.
    EXPECT_EQ(1, SDK_GetStringStream(nullptr, &empty.Stream, SDK_DT_PLU));
    EXPECT_TRUE(empty.Data.empty());
    EXPECT_EQ(empty.Clears, 1);
    EXPECT_EQ(empty.Writes, 0);
}

TEST_F(HttpCacheExports, RefusedDataTypesTouchNothing)
{
    const fs::path in = Input("plu.txt", kPLUText);
    // The output sits in a folder that does not exist yet, so the final check shows that no
    // refused call created it.
    const fs::path out = dir_ / "refused" / "out.bin";
    // The label codes reach the builder only through the combined label cache.
    const int32_t refusedEverywhere[] = {-1, 1, 2, 4, 9, 26, 8192, 8193, 8194, 8196, 0x1001};
    // All five exports refuse each of these codes and return 0 without clearing or writing the
    // host stream.
    for (const int32_t type : refusedEverywhere) {
        SCOPED_TRACE(type);
        EXPECT_EQ(0, SDK_GetHttpCacheW(in.u16string().c_str(), out.u16string().c_str(), type));
        EXPECT_EQ(0, SDK_GetHttpCache(in.string().c_str(), out.string().c_str(), type));
        VectorHostStream stream;
        TSDKHostStream* const pointer = &stream.Stream;
        EXPECT_EQ(0, SDK_GetHttpStreamW(in.u16string().c_str(), &stream.Stream, type));
        EXPECT_EQ(0, SDK_GetHttpStream(in.string().c_str(), &pointer, type));
        EXPECT_EQ(0, SDK_GetStringStream(u"LFCode\r\n1\r\n", &stream.Stream, type));
        EXPECT_TRUE(stream.Untouched());
    }
    // The string stream has no combined label cache either.
    VectorHostStream stream;
    EXPECT_EQ(0, SDK_GetStringStream(u"LFCode\r\n1\r\n", &stream.Stream, SDK_DT_LABEL_CACHE));
    EXPECT_TRUE(stream.Untouched());
    EXPECT_FALSE(fs::exists(out.parent_path()));
}

TEST_F(HttpCacheExports, FailuresReturnZeroAndLeaveNothing)
{
    const fs::path in = Input("plu.txt", kPLUText);
    const std::u16string missing = (dir_ / "missing.txt").u16string();
    const fs::path out = dir_ / "out.bin";

    // A missing input, null paths and a folder passed as the input all fail, and none of them
    // creates the output.
    EXPECT_EQ(0, SDK_GetHttpCacheW(missing.c_str(), out.u16string().c_str(), SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpCacheW(nullptr, nullptr, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpCacheW(dir_.path().u16string().c_str(), out.u16string().c_str(), SDK_DT_NOTE1));
    EXPECT_EQ(0, SDK_GetHttpCache(nullptr, nullptr, SDK_DT_HOTKEY));
    EXPECT_FALSE(fs::exists(out));
    // An output folder that cannot be made: a file stands in its way.
    test::WriteFileBytes(dir_ / "blocker", "x");
    EXPECT_EQ(0,
              SDK_GetHttpCacheW(in.u16string().c_str(), (dir_ / "blocker" / "c.bin").u16string().c_str(), 0));
    // A negative number has no packed-decimal form: the whole call fails rather than store a wrong one.
    const fs::path negative = Input("negative.txt", TabFile({"LFCode", "hhdStep1Price"}, {{"1", "-150"}}));
    EXPECT_EQ(0, SDK_GetHttpCacheW(negative.u16string().c_str(), out.u16string().c_str(), SDK_DT_PLU));
    EXPECT_FALSE(fs::exists(out));

    VectorHostStream stream;
    TSDKHostStream* const pointer = &stream.Stream;
    // A pointer to a null stream pointer must be refused, just like a null pointer itself.
    TSDKHostStream* const nullStream = nullptr;
    EXPECT_EQ(0, SDK_GetHttpStreamW(missing.c_str(), &stream.Stream, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpStream("/no/such/file.txt", &pointer, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpStream(in.string().c_str(), nullptr, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpStream(in.string().c_str(), &nullStream, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetHttpStreamW(in.u16string().c_str(), nullptr, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetStringStream(u"LFCode\r\n1\r\n", nullptr, SDK_DT_PLU));
    // The string stream fails on a negative price just as the file export does.
    EXPECT_EQ(0, SDK_GetStringStream(u"LFCode\thhdStep1Price\r\n1\t-1\r\n", &stream.Stream, SDK_DT_PLU));
    // The copy shares the original's context, so the Untouched check below also proves that Clear
    // was not called before the missing Write was noticed.
    TSDKHostStream noWrite = stream.Stream;
    noWrite.Write = nullptr;
    EXPECT_EQ(0, SDK_GetHttpStreamW(in.u16string().c_str(), &noWrite, SDK_DT_PLU));
    EXPECT_TRUE(stream.Untouched());
    EXPECT_EQ(FilesInDir(), 3u);  // plu.txt, blocker, negative.txt

    // A host stream that takes less than it is offered fails the call.
    VectorHostStream full;
    // Any write over 100 bytes comes back short; the 1024-byte PLU cache and the 1024-byte note
    // record are both larger.
    full.TakeAtMost = 100;
    EXPECT_EQ(0, SDK_GetHttpStreamW(in.u16string().c_str(), &full.Stream, SDK_DT_PLU));
    EXPECT_EQ(0, SDK_GetStringStream(u"LFCode\r\n1\r\n", &full.Stream, SDK_DT_NOTE1));
}

TEST_F(HttpCacheExports, AnExistingOutputIsReplaced)
{
    const fs::path out = dir_ / "out.bin";
    // The 5000-byte file is larger than the 1024-byte result, so a size of exactly 1024 proves the
    // file was replaced rather than written over in place.
    test::WriteFileBytes(out, std::string(5000, 'x'));
    const fs::path in = Input("plu.txt", kPLUText);
    ASSERT_EQ(1, SDK_GetHttpCache(in.string().c_str(), out.string().c_str(), SDK_DT_PLU));
    EXPECT_EQ(fs::file_size(out), 1024u);
    // Only the input and the output remain: no temporary file is left.
    EXPECT_EQ(FilesInDir(), 2u);
}

TEST_F(HttpCacheExports, CallsSideBySideGiveTheBytesOfOneAtATime)
{
    // 300 rows, each with a Chinese name, a decimal unit price and an integer step price, give
    // each call enough work for the threads to overlap.
    std::string text = "LFCode\tName1\tUnitPrice\thhdStep1Price\r\n";
    for (int i = 1; i <= 300; ++i) {
        text += std::to_string(i) + "\t\xE8\x8B\xB9\xE6\x9E\x9C" + std::to_string(i) + "\t" +
                std::to_string(i) + ".25\t" + std::to_string(i * 7) + "\r\n";
    }
    const fs::path in = Input("plu.txt", test::EncodeForm(text, test::TextForm::Utf8Bom));
    const int32_t types[] = {SDK_DT_PLU, SDK_DT_HOTKEY, SDK_DT_NOTE2};
    std::vector<TMyBytes> serial;
    // Results made one at a time, before any thread starts, are the reference that every thread
    // must match.
    for (const int32_t type : types) serial.push_back(FileCache(in, type));

    constexpr int kThreads = 6;
    constexpr int kRounds = 4;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // (t + round) % 3 rotates the types, so in each round different threads work on
                // different types at once; thread 2 in round 1 uses type 0.
                const size_t which = static_cast<size_t>(t + round) % std::size(types);
                const fs::path out =
                    dir_ / ("t" + std::to_string(t)) / ("r" + std::to_string(round) + ".bin");
                if (SDK_GetHttpCacheW(in.u16string().c_str(), out.u16string().c_str(), types[which]) != 1) {
                    ++failures[t];
                    // A failed file export counts once and skips the comparisons for that round.
                    continue;
                }
                VectorHostStream stream;
                if (SDK_GetStringStream(Utf16(text).c_str(), &stream.Stream, types[which]) != 1)
                    ++failures[t];
                const std::string bytes = test::ReadFileBytes(out);
                // Both the file bytes and the string-stream bytes must equal the serial result for
                // the same type.
                if (TMyBytes(bytes.begin(), bytes.end()) != serial[which] || stream.Data != serial[which]) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace scalink
