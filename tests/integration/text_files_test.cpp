// The free-text files against an emulated scale: chunked downloads at the chunk boundaries, the text
// file read back byte for byte, the custom text converted into the scale's code page, and deletes.
#include "integration/tables_fixture.h"
#include "items/code_page.h"

#include <string>

namespace scalink::test {
namespace {

class TextFilesTest : public TablesTest {
protected:
    std::u16string File(const std::string& name, const std::string& bytes)
    {
        WriteFileBytes(dir_ / name, bytes);
        return U16(dir_ / name);
    }
    std::string Kept(int32_t kind) const
    {
        const TMyBytes bytes = scales_[0].Store().Get(kind, 0).value_or(TMyBytes{});
        return std::string(bytes.begin(), bytes.end());
    }
};

// Bytes 0..255 over and over, starting with a UTF-8 byte-order mark that must travel as it is.
std::string Bytes(size_t size)
{
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(i < 3 ? "\xEF\xBB\xBF"[i] : i * 7));
    return bytes;
}

TEST_F(TextFilesTest, TextGoesBothWaysByteForByte)
{
    for (size_t size : {0u, 2u, 1024u, 1025u, 2500u}) {
        scales_[0].ClearReceived();
        const std::string bytes = Bytes(size);
        const uint32_t packets = static_cast<uint32_t>((size + 1023) / 1024 + 1);
        const auto reports = RunTask(ptDown, SDK_DT_TEXT, File("text.bin", bytes));
        EXPECT_EQ(reports.size(), packets + 2) << size;
        EXPECT_EQ(Last(reports), TTriple(0, 0, packets)) << size;
        EXPECT_EQ(Kept(SDK_DT_TEXT), bytes) << size;
        const auto frames = Received(0x401F);
        ASSERT_EQ(frames.size(), packets) << size;
        EXPECT_EQ(frames[0].Data,
                  (TMyBytes{0, 0, 0, 0, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 0}));
        if (size == 1025) {
            EXPECT_EQ(frames[2].Data.size(), 5u);
        }
        if (size >= 1024) {
            EXPECT_EQ(frames[1].Data.size(), 1028u);
        }

        // Read back in chunks of 1020 bytes into a file that holds nothing else.
        const uint32_t chunks = static_cast<uint32_t>((size + 1019) / 1020);
        EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_TEXT, ExportFile("back.bin"))),
                  TTriple(0, chunks + 1, chunks + 1))
            << size;
        EXPECT_EQ(ReadFileBytes(dir_ / "back.bin"), bytes) << size;
        const auto requests = Received(0x6540);
        ASSERT_EQ(requests.size(), chunks + 1) << size;
        EXPECT_EQ(requests[0].Data, (TMyBytes{0, 0, 0, 0, 0x00, 0x04, 0, 0}));
    }
}

TEST_F(TextFilesTest, CustomTextReachesTheScaleInItsCodePage)
{
    const std::u16string text = u"Grüße 中文\r\n";
    const TMyBytes utf8 = EncodeText(text, kCodePageUTF8);
    const std::string file = "\xEF\xBB\xBF" + std::string(utf8.begin(), utf8.end());
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_CUSTOM_TEXT, File("custom.txt", file))), TTriple(0, 0, 2));
    const TMyBytes gbk = EncodeText(text, 936);
    EXPECT_EQ(Kept(SDK_DT_CUSTOM_TEXT), std::string(gbk.begin(), gbk.end()));
    EXPECT_EQ(static_cast<size_t>(Received(0xD537)[0].Data[4]), gbk.size());

    // Custom text 2 sends the same file unchanged.
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_CUSTOM_TEXT2, File("custom.txt", file))), TTriple(0, 0, 2));
    EXPECT_EQ(Kept(SDK_DT_CUSTOM_TEXT2), file);

    // Beyond 64 KiB a character across the block boundary still arrives whole.
    const std::string big = "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xE4\xB8\xAD";
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_CUSTOM_TEXT, File("big.txt", big))), TTriple(0, 0, 66));
    EXPECT_EQ(Kept(SDK_DT_CUSTOM_TEXT), std::string(65535, 'a') + "\xD6\xD0");
}

TEST_F(TextFilesTest, DeletesAreOneRequestEach)
{
    struct Case {
        int32_t dataType;
        uint16_t cmd;
    };
    for (const Case& c :
         {Case{SDK_DT_CUSTOM_TEXT, 0xD547}, Case{SDK_DT_CUSTOM_TEXT2, 0x8004}, Case{SDK_DT_TEXT, 0x4014}}) {
        ASSERT_EQ(Last(RunTask(ptDown, c.dataType, File("t.txt", "abc"))), TTriple(0, 0, 2));
        scales_[0].ClearReceived();
        EXPECT_EQ(RunTask(ptDel, c.dataType), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}))
            << c.dataType;
        const auto requests = Received(c.cmd);
        ASSERT_EQ(requests.size(), 1u) << c.dataType;
        EXPECT_TRUE(requests[0].Data.empty());
        EXPECT_EQ(Kept(c.dataType), "") << c.dataType;
        EXPECT_FALSE(scales_[0].Store().Get(c.dataType, 0)) << c.dataType;
    }
}

TEST_F(TextFilesTest, ShortTextAnswersStopWith260)
{
    // A size answer without its size, then an echo without its number.
    for (const TMyBytes& payload : {TMyBytes{0, 0, 0, 0, 9}, TMyBytes{1, 0}}) {
        const bool sizeAnswer = payload.size() > 2;
        scales_[0].SetHandler(
            0x6540, [payload, sizeAnswer](sim::TSimScale& scale, const sim::TSimRequest& request) {
                const bool first = request.Head.Param == 0;
                TMyBytes data = first && !sizeAnswer ? TMyBytes{0, 0, 0, 0, 10, 0, 0, 0} : payload;
                return std::vector<TMyBytes>{scale.Reply(request, 0x6540, data)};
            });
        EXPECT_EQ(std::get<0>(Last(RunTask(ptUp, SDK_DT_TEXT, ExportFile("short.bin")))), SDK_ERR_SHORT_DATA);
    }
}

}  // namespace
}  // namespace scalink::test
