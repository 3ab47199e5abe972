/*
 * Tests the field codecs of TMySysData, which write text into a fixed-size byte field (SetASC,
 * SetText, SetBCD, SetBIN) and read it back (GetASC, GetText, GetBCD, GetBIN). It also tests
 * ImportRecordFields, which applies descriptors to a whole record. Write puts guard bytes after
 * every field, so each write case also shows the codec stays inside its size. The tables compare
 * exact bytes, and a randomized test checks BCD packing against a digit-by-digit definition.
 */
#include "items/sys_data.h"

#include "codec_test_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace scalink {
namespace {

using test::Hex;

constexpr uint8_t kGuard = 0xEE;

// Runs an import codec on a zeroed field followed by guard bytes, returns the field and checks that the
// guard is untouched.
TMyBytes Write(TSDKImportFun fun, const std::u16string& value, int32_t size, uint32_t codePage = 0)
{
    // A negative size becomes an empty field, yet the codec still receives the raw size.
    const size_t fieldSize = static_cast<size_t>(std::max(size, 0));
    TMyBytes buffer(fieldSize, 0);
    buffer.insert(buffer.end(), 4, kGuard);
    fun(value, buffer.data(), size, codePage);
    EXPECT_EQ(TMyBytes(buffer.begin() + static_cast<ptrdiff_t>(fieldSize), buffer.end()), TMyBytes(4, kGuard))
        << "write past the field";
    // The guard is removed only after it was checked, so callers compare the field bytes alone.
    buffer.resize(fieldSize);
    return buffer;
}

struct TWriteCase {
    TSDKImportFun Fun;
    std::u16string Value;
    int32_t Size;
    uint32_t CodePage;
    std::string Bytes;
};

class FieldWriteTest : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(FieldWriteTest, WritesOnlyTheFieldsBytes)
{
    const auto& c = GetParam();
    EXPECT_EQ(Write(c.Fun, c.Value, c.Size, c.CodePage), Hex(c.Bytes));
}

const std::u16string k40Chars(40, u'x');

// SetASC encodes in the given code page, cuts at the size even inside a multi-byte character, and
// zero-fills the rest. Size 0 writes nothing. SetText replaces control characters with multi-byte
// sequences, and the tab case shows a sequence is cut at the size too.
INSTANTIATE_TEST_SUITE_P(
    Asc, FieldWriteTest,
    ::testing::Values(TWriteCase{TMySysData::SetASC, u"ABC", 5, 0, "41 42 43 00 00"},
                      TWriteCase{TMySysData::SetASC, u"苹果", 3, 936, "c6 bb b9"},  // cut inside a character
                      TWriteCase{TMySysData::SetASC, u"é", 1, 65001, "c3"},
                      TWriteCase{TMySysData::SetASC, u"Ab", 4, 1200, "41 00 62 00"},
                      TWriteCase{TMySysData::SetASC, u"", 3, 0, "00 00 00"},
                      TWriteCase{TMySysData::SetASC, u"ABC", 0, 0, ""},
                      TWriteCase{TMySysData::SetText, u"a\r\nb", 12, 0, "61 7b2430447d 7b2430417d 62"},
                      TWriteCase{TMySysData::SetText, u"\t", 3, 0, "7b 24 30"}));

// Digits are packed two per byte, right-aligned, so "123" into 3 bytes is 00 01 23. Empty text,
// non-digits and values beyond 64 bits write zeros. With size 0 nothing is written, and even "-5"
// does not raise.
INSTANTIATE_TEST_SUITE_P(
    Bcd, FieldWriteTest,
    ::testing::Values(
        TWriteCase{TMySysData::SetBCD, u"123", 3, 0, "00 01 23"},
        TWriteCase{TMySysData::SetBCD, u"123", 1, 0, "12"},  // keeps the leading digits
        TWriteCase{TMySysData::SetBCD, u"1234567890", 5, 0, "12 34 56 78 90"},
        TWriteCase{TMySysData::SetBCD, u"9223372036854775807", 10, 0, "09 22 33 72 03 68 54 77 58 07"},
        TWriteCase{TMySysData::SetBCD, u"", 2, 0, "00 00"},
        TWriteCase{TMySysData::SetBCD, u"12a", 2, 0, "00 00"},
        TWriteCase{TMySysData::SetBCD, u"99999999999999999999", 2, 0, "00 00"},  // beyond 64 bits
        TWriteCase{TMySysData::SetBCD, u"-5", 0, 0, ""}));

// Values are written big-endian, keeping their low bytes: 300 is 0x12C, so one byte holds 2c, and
// 70000 is 0x11170, so two bytes hold 11 70. An 8-byte field takes 4294967295 and sign-extends -2.
// A leading blank is accepted, a trailing one is not. A 3-byte field stays zero even for 7.
INSTANTIATE_TEST_SUITE_P(
    Bin, FieldWriteTest,
    ::testing::Values(TWriteCase{TMySysData::SetBIN, u"65535", 2, 0, "ff ff"},
                      TWriteCase{TMySysData::SetBIN, u"abc", 4, 0, "00 00 00 00"},
                      TWriteCase{TMySysData::SetBIN, u"-1", 4, 0, "ff ff ff ff"},
                      TWriteCase{TMySysData::SetBIN, u"300", 1, 0, "2c"},
                      TWriteCase{TMySysData::SetBIN, u"70000", 2, 0, "11 70"},
                      TWriteCase{TMySysData::SetBIN, u"4294967295", 4, 0,
                                 "00 00 00 00"},  // not a 32-bit integer
                      TWriteCase{TMySysData::SetBIN, u"4294967295", 8, 0, "00 00 00 00 ff ff ff ff"},
                      TWriteCase{TMySysData::SetBIN, u"-2", 8, 0, "ff ff ff ff ff ff ff fe"},
                      TWriteCase{TMySysData::SetBIN, u" 12", 2, 0, "00 0c"},
                      TWriteCase{TMySysData::SetBIN, u"12 ", 2, 0, "00 00"},
                      TWriteCase{TMySysData::SetBIN, u"7", 3, 0, "00 00 00"}));

// 40 characters into 30 bytes: only the first 30 are written, and the guard checks nothing spills
// further.
TEST(SysData, SetAscCutsALongTextAtTheFieldSize)
{
    EXPECT_EQ(Write(TMySysData::SetASC, k40Chars, 30), TMyBytes(30, 'x'));
}

// The sign is rejected before any byte is written, whatever the size, so the field keeps its zeros
// after both throws.
TEST(SysData, NegativeBcdThrowsAndLeavesTheFieldAlone)
{
    TMyBytes field(3, 0);
    EXPECT_THROW(TMySysData::SetBCD(u"-5", field.data(), 3, 0), EConvertError);
    EXPECT_THROW(TMySysData::SetBCD(u"-123456", field.data(), 1, 0), EConvertError);
    EXPECT_EQ(field, TMyBytes(3, 0));
}

// The packing against its definition written out digit by digit: the number with at least 2 x size
// digits, zero-padded on the left, its first 2 x size digits two to a byte; numbers of every length
// into fields of every size.
TEST(SysData, BcdPackingMatchesItsDefinitionForEveryLengthAndSize)
{
    // A fixed seed keeps the 20000 rounds reproducible. The digit count cycles 1 to 20 each round,
    // and the size steps 1 to 12 every 20 rounds, so every pairing of length and size is reached.
    std::mt19937_64 random(1234);
    for (int round = 0; round < 20000; ++round) {
        const int digits = 1 + round % 20;
        uint64_t value = random() % 10;
        for (int d = 1; d < digits; ++d) value = value * 10 + random() % 10;
        const int32_t size = 1 + (round / 20) % 12;
        std::string text = std::to_string(value);
        // 1234 into 3 bytes becomes "001234", then 00 12 34. When the number has more than 2 x
        // size digits, only its leading ones are used.
        if (text.size() < static_cast<size_t>(2 * size)) text.insert(0, 2 * size - text.size(), '0');
        TMyBytes expected(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i)
            expected[static_cast<size_t>(i)] = static_cast<uint8_t>((text[2 * i] - '0') << 4 | (text[2 * i + 1] - '0'));
        // Prefilled with 0xEE so that every byte must actually be written.
        TMyBytes field(static_cast<size_t>(size), 0xEE);
        TMySysData::SetBCDValue(value, field.data(), size);
        ASSERT_EQ(field, expected) << value << " into " << size;
    }
}

struct TReadCase {
    TSDKExportFun Fun;
    std::string Bytes;
    uint32_t CodePage;
    std::u16string Text;
};

class FieldReadTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(FieldReadTest, ReadsTheFieldsBytes)
{
    const auto& c = GetParam();
    const TMyBytes bytes = Hex(c.Bytes);
    EXPECT_EQ(c.Fun(bytes.data(), static_cast<int32_t>(bytes.size()), c.CodePage), c.Text);
}

// GetASC trims blanks and control characters at the ends and stops at trailing zero bytes, but
// keeps a zero byte inside the text. GetText turns the SetText sequences back into control
// characters.
INSTANTIATE_TEST_SUITE_P(
    Asc, FieldReadTest,
    ::testing::Values(TReadCase{TMySysData::GetASC, "41 42 43 00 00", 0, u"ABC"},
                      TReadCase{TMySysData::GetASC, "20 09 41 00 42 0d 0a 00", 0, std::u16string(u"A\0B", 3)},
                      TReadCase{TMySysData::GetASC, "00 00", 0, u""},
                      TReadCase{TMySysData::GetASC, "c6 bb b9 fb 00 00", 936, u"苹果"},
                      TReadCase{TMySysData::GetASC, "19 41", 12581258, u"ỸA"},
                      TReadCase{TMySysData::GetText, "61 7b2430447d 7b2430417d 62", 0, u"a\r\nb"},
                      TReadCase{TMySysData::GetText, "78 7b2430397d 79 00", 0, u"x\ty"}));

// GetBCD gives "0" for all zeros, a nibble above 9, or a value beyond the signed 64-bit range.
// GetBIN reads 1 or 2 bytes as unsigned, 4 as signed 32-bit and 8 as unsigned 64-bit. A 3-byte
// field gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FieldReadTest,
    ::testing::Values(
        TReadCase{TMySysData::GetBCD, "00 12 34", 0, u"1234"},
        TReadCase{TMySysData::GetBCD, "00 00", 0, u"0"}, TReadCase{TMySysData::GetBCD, "1a", 0, u"0"},
        TReadCase{TMySysData::GetBCD, "09 22 33 72 03 68 54 77 58 07", 0, u"9223372036854775807"},
        TReadCase{TMySysData::GetBCD, "99 99 99 99 99 99 99 99 99 99", 0, u"0"},
        TReadCase{TMySysData::GetBIN, "ff", 0, u"255"}, TReadCase{TMySysData::GetBIN, "ff ff", 0, u"65535"},
        TReadCase{TMySysData::GetBIN, "ff ff ff ff", 0, u"-1"},
        TReadCase{TMySysData::GetBIN, "80 00 00 00", 0, u"-2147483648"},
        TReadCase{TMySysData::GetBIN, "ff ff ff ff ff ff ff ff", 0, u"18446744073709551615"},
        TReadCase{TMySysData::GetBIN, "00 01 00", 0, u""}));

TEST(SysData, ImportRecordFieldsSkipsColumnsAndFieldsThatDoNotFit)
{
    const TSDKRAMFieldDynArray fields = {
        SetFieldInfo(u"A", TMySysData::SetBIN, TMySysData::GetBIN, 0, 2),
        SetFieldInfo(u"B", nullptr, TMySysData::GetBIN, 2, 2),
        SetFieldInfo(u"C", TMySysData::SetASC, TMySysData::GetASC, 4, 4),
        SetFieldInfo(u"D", TMySysData::SetASC, TMySysData::GetASC, 6, 4),  // reaches past the record
    };
    TMyBytes record(8, 0);
    // Each value pairs with the descriptor index at the same position. B has no import codec, D
    // ends at byte 10 past the 8-byte record, and index 7 names no descriptor, so all three are
    // skipped. Only A (258 = 0x0102) and C ("xyz" zero-padded to 4) are written.
    ImportRecordFields({u"258", u"9", u"xyz", u"long", u"extra"}, {0, 1, 2, 3, 7}, fields, record.data(),
                       record.size(), 0);
    EXPECT_EQ(record, Hex("01 02 00 00 78 79 7a 00"));
}

}  // namespace
}  // namespace scalink
