#include "items/code_page.h"
#include "items/viscii_code_page.h"

#include "codec_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <set>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#endif

namespace scalink {
namespace {

using test::Hex;

struct TCodePageCase {
    int32_t CodePage;
    std::u16string Text;
    std::string Bytes;
    bool BothWays;  // false: the bytes do not decode back to the same text
};

class CodePageTest : public ::testing::TestWithParam<TCodePageCase> {};

TEST_P(CodePageTest, EncodesAndDecodes)
{
    const auto& c = GetParam();
    EXPECT_EQ(EncodeText(c.Text, c.CodePage), Hex(c.Bytes));
    if (c.BothWays) {
        EXPECT_EQ(DecodeText(Hex(c.Bytes), c.CodePage), c.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CodePageTest,
    ::testing::Values(
        TCodePageCase{936, u"苹果 A1", "c6bb b9fb 20 41 31", true},
        TCodePageCase{950, u"蘋果", "c4ab aa47", true}, TCodePageCase{949, u"사과", "bbe7 b0fa", true},
        TCodePageCase{932, u"りんご", "82e8 82f1 82b2", true}, TCodePageCase{874, u"กข", "a1 a2", true},
        TCodePageCase{1250, u"Łó", "a3 f3", true}, TCodePageCase{1251, u"Жя", "c6 ff", true},
        TCodePageCase{1252, u"€é", "80 e9", true}, TCodePageCase{1253, u"Ωα", "d9 e1", true},
        TCodePageCase{1255, u"אב", "e0 e1", true}, TCodePageCase{1256, u"عم", "da e3", true},
        TCodePageCase{1257, u"Āš", "c2 f0", true}, TCodePageCase{1258, u"Đơ", "d0 f5", true},
        TCodePageCase{65001, u"é€", "c3a9 e282ac", true}, TCodePageCase{1200, u"Aé", "4100 e900", true},
        TCodePageCase{1201, u"Aé", "0041 00e9", true},
        // a character the code page lacks becomes '?', as on Windows
        TCodePageCase{936, u"ก", "3f", false}));

INSTANTIATE_TEST_SUITE_P(
    Turkish, CodePageTest,
    ::testing::Values(TCodePageCase{1254, u"Şğ", "de f0", true},
                      TCodePageCase{1254, u"\u20BC\u018F\u0259", "19 1a 1b", true},
                      TCodePageCase{1254, u"a\u20BCb", "61 19 62", true},
                      // a surrogate pair is one '?', and the extras after it keep their places
                      TCodePageCase{1254, u"\U0001F600\u0259", "3f 1b", false}));

// Code page 1258 holds most toned letters as a base letter and a combining tone mark: grave CC,
// acute EC, tilde DE, hook above D2, dot below F2. Letters it holds whole keep their own byte.
INSTANTIATE_TEST_SUITE_P(
    Vietnamese, CodePageTest,
    ::testing::Values(TCodePageCase{1258, u"àáảãạ", "e0 e1 61d2 61de 61f2", true},
                      TCodePageCase{1258, u"ẦẤẨẪẬ", "c2cc c2ec c2d2 c2de c2f2", true},
                      TCodePageCase{1258, u"ằắẳẵặ", "e3cc e3ec e3d2 e3de e3f2", true},
                      TCodePageCase{1258, u"ỜỚỞỠỢ", "d5cc d5ec d5d2 d5de d5f2", true},
                      TCodePageCase{1258, u"ừứửữự", "fdcc fdec fdd2 fdde fdf2", true},
                      TCodePageCase{1258, u"ìíỉĩị", "69cc ed 69d2 69de 69f2", true},
                      TCodePageCase{1258, u"ỲÝỶỸỴ", "59cc 59ec 59d2 59de 59f2", true},
                      TCodePageCase{1258, u"ÈÉẺẼẸ", "c8 c9 45d2 45de 45f2", true},
                      TCodePageCase{1258, u"ềếểễệ", "eacc eaec ead2 eade eaf2", true},
                      TCodePageCase{1258, u"Đồng đỏ ₫", "d0 f4cc 6e 67 20 f0 6fd2 20 fe", true},
                      TCodePageCase{1258, u"Thứ bảy", "54 68 fdec 20 62 61d2 79", true},
                      TCodePageCase{1258, u"Chủ nhật", "43 68 75d2 20 6e 68 e2f2 74", true},
                      // decomposed input is composed first: u, horn, hook above is "ử"
                      TCodePageCase{1258, u"u\u031B\u0309", "fdd2", false},
                      // a character with no form in the code page, and one outside the BMP
                      TCodePageCase{1258, u"ก\U0001F600a", "3f 3f 61", false}));

INSTANTIATE_TEST_SUITE_P(Viscii, CodePageTest,
                         ::testing::Values(TCodePageCase{12581258, u"Ỹ", "19", true},
                                           TCodePageCase{12581258, u"ẲẴẪỶỸỴ", "02 05 06 14 19 1e", true},
                                           TCodePageCase{12581258, u"ẠỮÕđ", "80 ff a0 f0", true},
                                           TCodePageCase{12581258, u"Việt Nam", "56 69 ae 74 20 4e 61 6d",
                                                         true},
                                           TCodePageCase{12581258, u"20°C 5℃", "32 30 1d 43 20 35 1c", true},
                                           TCodePageCase{12581258, u"€", "20", false}));

INSTANTIATE_TEST_SUITE_P(LowByte, CodePageTest,
                         ::testing::Values(TCodePageCase{64386438, u"\u10D0A", "d0 41", true},
                                           TCodePageCase{64386438, u"\u1080\u10FF\u007F", "80 ff 7f", true},
                                           TCodePageCase{64386438, u"\u0100", "20", false},
                                           TCodePageCase{64386438, u"\u00D0", "d0", false}));

TEST(CodePage, VisciiTableHasEveryUpperHalfByteAndEveryCharacterOnce)
{
    size_t count = 0;
    const TVisciiPair* table = VisciiTable(count);
    ASSERT_EQ(count, 136u);
    std::set<char16_t> chars;
    std::set<uint8_t> upper;
    for (size_t i = 0; i < count; ++i) {
        chars.insert(table[i].Char);
        if (table[i].Byte >= 0x80) upper.insert(table[i].Byte);
    }
    EXPECT_EQ(chars.size(), 136u);
    EXPECT_EQ(upper.size(), 128u);
}

TEST(CodePage, EveryVisciiByteSurvivesARoundTrip)
{
    TMyBytes all(256);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
    EXPECT_EQ(EncodeText(DecodeText(all, 12581258), 12581258), all);
}

TEST(CodePage, DecodesBytesOutsideTheVisciiTableAsTheirOwnValue)
{
    EXPECT_EQ(DecodeText(Hex("00 01 41 1f"), 12581258), std::u16string(u"\u0000\u0001A\u001F", 4));
    EXPECT_EQ(DecodeText(Hex("00"), 64386438), std::u16string(1, u'\0'));
}

#ifdef _WIN32
// Code page 0 is the system's ANSI code page, whatever the C runtime's locale.
TEST(CodePage, SystemCodePageIsTheAnsiCodePage)
{
    const auto ansi = static_cast<int32_t>(GetACP());
    EXPECT_EQ(SystemCodePage(), ansi);
    for (const std::u16string text : {u"é", u"文字", u"A1"}) {
        EXPECT_EQ(EncodeText(text, 0), EncodeText(text, ansi));
        EXPECT_EQ(DecodeText(EncodeText(text, ansi), 0), DecodeText(EncodeText(text, ansi), ansi));
    }
}
#else
TEST(CodePage, SystemCodePageFollowsTheLocaleAndTreatsCAsUtf8)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, locale) == nullptr) continue;
        EXPECT_EQ(SystemCodePage(), 65001) << locale;
        EXPECT_EQ(EncodeText(u"é", 0), Hex("c3a9")) << locale;
        EXPECT_EQ(DecodeText(Hex("c3a9"), 0), u"é") << locale;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}
#endif

TEST(CodePage, UnknownCodePagesFallBackToUtf8)
{
    // Johab (1361) is one of Windows' own code pages; ICU has no converter for it.
#ifdef _WIN32
    const int32_t unknown[] = {12345, 99999999, -1, -1254};
    EXPECT_TRUE(IsCodePageSupported(1361));
    // GB18030 where the system has it (Windows does; Wine 8 does not).
    EXPECT_EQ(IsCodePageSupported(54936), IsValidCodePage(54936) != 0);
#else
    const int32_t unknown[] = {12345, 99999999, -1, -1254, 1361};
    EXPECT_TRUE(IsCodePageSupported(54936));
#endif
    for (int32_t cp : unknown) {
        EXPECT_FALSE(IsCodePageSupported(cp)) << cp;
        EXPECT_EQ(EncodeText(u"é1", cp), Hex("c3a9 31")) << cp;
        EXPECT_EQ(DecodeText(Hex("c3a9 31"), cp), u"é1") << cp;
    }
    for (int32_t cp : {0, 437, 866, 1252, 20127, 28591, 12581258}) EXPECT_TRUE(IsCodePageSupported(cp)) << cp;
    // Many different code pages in a row: the converter cache stays bounded and keeps working.
    for (int32_t cp = 7000000; cp < 7000100; ++cp) ASSERT_EQ(EncodeText(u"a", cp), Hex("61"));
    EXPECT_EQ(EncodeText(u"苹", 936), Hex("c6bb"));
}

TEST(CodePage, BrokenInputDecodesToReplacementCharacters)
{
    struct TCase {
        int32_t CodePage;
        std::string Bytes;
        std::u16string Text;
    };
    const TCase cases[] = {
        {65001, "41 e2 82", u"A\uFFFD"},  // cut inside a three-byte sequence
        {65001, "ff 41", u"\uFFFDA"},
        {1200, "41 00 42", u"A\uFFFD"},  // odd length
        {1201, "00", u"\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeText(Hex(c.Bytes), c.CodePage), c.Text) << c.Bytes;
    // A lead byte without its trail byte still gives one defined character, never a read past the end.
    for (int32_t cp : {936, 950, 949, 932}) {
        const std::u16string text = DecodeText(Hex("41 c6"), cp);
        ASSERT_EQ(text.size(), 2u) << cp;
        EXPECT_EQ(text[0], u'A');
    }
}

TEST(CodePage, LoneSurrogatesEncodeToReplacementInUtf8)
{
    EXPECT_EQ(EncodeText(std::u16string(1, char16_t(0xD800)) + u"A", 65001), Hex("efbfbd 41"));
}

TEST(CodePage, ConvertersWorkOnSeveralThreadsAtOnce)
{
    const TMyBytes expected = Hex("c6bb b9fb");
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                if (EncodeText(u"苹果", 936) != expected) ++failures;
                if (DecodeText(expected, 936) != u"苹果") ++failures;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

// Plain ASCII skips the converter only where the converter itself would write each character as its
// own byte: EBCDIC and ISO-2022 keep going through ICU, UTF-16 is never taken for it, a NUL or any
// character above U+007F sends the whole text to the converter.
TEST(CodePage, PlainAsciiShortcutGivesTheConvertersBytes)
{
    struct Case {
        int32_t codePage;
        std::u16string text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {936, u"Apple 12", {'A', 'p', 'p', 'l', 'e', ' ', '1', '2'}},
        {1252, u"~\x7F\x01", {'~', 0x7F, 0x01}},
        {12581258, u"Pho", {'P', 'h', 'o'}},
        {64386438, u"ab", {'a', 'b'}},
        {37, u"A1", {0xC1, 0xF1}},                             // EBCDIC
        {1200, u"A", {'A', 0}},                                // UTF-16 LE
        {936, std::u16string(u"A\0B", 3), {'A', 0, 'B'}},      // NUL goes through the converter
        {64386438, std::u16string(u"A\0B", 3), {'A', ' ', 'B'}},  // ... which writes a space here
        {936, u"A\u4E2D", {'A', 0xD6, 0xD0}},
#ifdef _WIN32
        {932, u"\x1A\x1C\x7F", {0x1A, 0x1C, 0x7F}},  // Windows' 932 keeps every control code
#else
        {932, u"\x1A\x1C\x7F", {0x7F, 0x1A, 0x1C}},  // ICU's 932 moves three control codes: no shortcut
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeText(c.text, c.codePage), c.bytes) << c.codePage;
        TMyBytes appended{9};
        EncodeTextAppend(c.text, c.codePage, appended);
        ASSERT_EQ(appended.size(), c.bytes.size() + 1) << c.codePage;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), appended.begin() + 1)) << c.codePage;
    }
    // Every ASCII character through every code page a scale may use: its own byte, which the decoder
    // (never taking the shortcut) reads back as that character.
    std::u16string ascii;
    TMyBytes asciiBytes;
    for (char16_t ch = 1; ch < 0x80; ++ch) {
        ascii.push_back(ch);
        asciiBytes.push_back(static_cast<uint8_t>(ch));
    }
    for (int32_t cp : {874, 936, 949, 950, 1250, 1251, 1252, 1253, 1255, 1256, 1257, 1258, 20127, 28591, 65001}) {
        EXPECT_EQ(EncodeText(ascii, cp), asciiBytes) << cp;
        EXPECT_EQ(DecodeText(asciiBytes, cp), ascii) << cp;
    }
    // 1254 and VISCII read a few control bytes as letters, but write ASCII as its own bytes.
    EXPECT_EQ(EncodeText(ascii, 1254), asciiBytes);
    EXPECT_EQ(EncodeText(ascii, kCodePageVISCII), asciiBytes);
}

}  // namespace
}  // namespace scalink
