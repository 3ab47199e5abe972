// The hotkey data cache: the hotkey item in stream mode behind SDK_GetDataCacheW (data type 3).
#include "items/code_page.h"
#include "protocol/sttp_frame.h"
#include "support/temp_dir.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

namespace scalink {
namespace {

TMyBytes Utf16File(const std::u16string& text)
{
    TMyBytes bytes = {0xFF, 0xFE};
    const TMyBytes body = EncodeText(text, kCodePageUTF16LE);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

class HotkeyDataCache : public ::testing::Test {
protected:
    int32_t Build(const std::u16string& text)
    {
        const TMyBytes bytes = Utf16File(text);
        test::WriteFileBytes(in_, std::string(bytes.begin(), bytes.end()));
        return SDK_GetDataCacheW(in_.u16string().c_str(), out_.u16string().c_str(), SDK_DT_HOTKEY);
    }
    TMyBytes Output() const
    {
        const std::string bytes = test::ReadFileBytes(out_);
        return TMyBytes(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
    std::filesystem::path in_ = dir_ / "hotkey.txt";
    std::filesystem::path out_ = dir_ / "out" / "hotkey.bin";
};

TEST_F(HotkeyDataCache, SevenPacketsOfEightByteKeysWithDeviceNumber0)
{
    // Key 5 twice (the first row wins), key 210 out of range, a key that is no number.
    ASSERT_EQ(1, Build(u"ButtonIndex\tValue\r\n5\t123\r\n209\t-3\r\n5\t999\r\n210\t7\r\nx\t8\r\n0\t-65535\r\n"));
    std::vector<TMyBytes> payloads(7, TMyBytes(256, 0));
    payloads[6].resize(144);
    payloads[0][0] = 0xFF, payloads[0][1] = 0xFF, payloads[0][7] = 0xAA;  // key 0: special key 65535
    payloads[0][43] = 0x7B;                                               // key 5: PLU 123
    payloads[6][17 * 8 + 1] = 0x03, payloads[6][17 * 8 + 7] = 0xAA;       // key 209: special key 3
    TMyBytes expected;
    for (size_t p = 0; p < payloads.size(); ++p) {
        const TMyBytes packet = TSttpProtocol::Package(kSttpSign, 0, 0xD522, static_cast<uint16_t>(p), 0, payloads[p]);
        expected.insert(expected.end(), packet.begin(), packet.end());
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(HotkeyDataCache, HeaderOnlyFileGives210EmptyKeys)
{
    ASSERT_EQ(1, Build(u"ButtonIndex\tValue\r\n"));
    EXPECT_EQ(Output().size(), 6 * (256 + 16) + (144 + 16u));
}

TEST_F(HotkeyDataCache, KeysWithoutButtonIndexFollowTheFileOrder)
{
    ASSERT_EQ(1, Build(u"Value\r\n1\r\n2\r\n"));
    const TMyBytes out = Output();
    ASSERT_GT(out.size(), 30u);
    EXPECT_EQ(out[14 + 3], 1);
    EXPECT_EQ(out[14 + 11], 2);
}

TEST_F(HotkeyDataCache, MissingOrEmptyInputFile)
{
    // No file: nothing is written.
    EXPECT_EQ(0, SDK_GetDataCacheW((dir_ / "none.txt").u16string().c_str(), out_.u16string().c_str(), SDK_DT_HOTKEY));
    EXPECT_FALSE(std::filesystem::exists(out_));
    // A file without a single line (not even a header) holds no keys: an empty cache.
    test::WriteFileBytes(in_, "");
    EXPECT_EQ(1, SDK_GetDataCacheW(in_.u16string().c_str(), out_.u16string().c_str(), SDK_DT_HOTKEY));
    EXPECT_TRUE(Output().empty());
}

}  // namespace
}  // namespace scalink
