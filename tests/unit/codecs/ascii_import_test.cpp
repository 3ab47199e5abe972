// Each codec's plain-ASCII shortcut writes what the codec itself writes for the same text, or
// declines having written nothing.
#include "items/ascii_import.h"
#include "items/code_page.h"
#include "items/commodity/plu_codecs.h"
#include "items/field_codec_names.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace scalink {
namespace {

// The defaulted comparison covers all three members, so a difference in any written byte, in which
// error was thrown or in the send flag counts as a mismatch.
struct TOutcome {
    std::vector<uint8_t> Bytes;
    std::string Error;
    TSDKSttpSendResult Flag = srNone;
    bool operator==(const TOutcome&) const = default;
};

template <class Import>
TOutcome Capture(Import import, int32_t size, int32_t priceMultiple = 100)
{
    TOutcome outcome;
    outcome.Bytes.assign(static_cast<size_t>(size), 0xA5);  // shows the bytes left alone
    TPLUCodecContext context;
    context.UnitPriceMultiple = priceMultiple;
    // The codec reports its flag through this pointer, so a flag written by the codec lands in the
    // outcome and takes part in the comparison.
    context.Flag = &outcome.Flag;
    // The scope object lives until the function returns, so the import below runs under this
    // context's price multiple and flag pointer.
    TPLUCodecScope scope(context);
    // Only these two exception types are caught and recorded by name. Any other exception leaves
    // Capture and fails the test.
    try {
        import(outcome.Bytes.data());
    } catch (const EConvertError&) {
        outcome.Error = "EConvertError";
    } catch (const std::out_of_range&) {
        outcome.Error = "out_of_range";
    }
    return outcome;
}

// For every codec, the shortcut from AsciiImportOf must either produce exactly the general codec's
// outcome or decline, leaving the buffer untouched with no flag.
TEST(AsciiImport, ShortcutsWriteWhatTheirCodecsWrite)
{
    const TSDKImportFun codecs[] = {&TMySysData::SetASC,          &TMySysData::SetText,
                                    &TMySysData::SetBCD,          &TMySysData::SetBIN,
                                    &TPLUCodecs::ImportPrice,     &TPLUCodecs::ImportDateTime,
                                    &TPLUCodecs::ImportTaxRate,   &TPLUCodecs::ImportPLUNumber,
                                    &TPLUCodecs::ImportName,      &TPLUCodecs::ImportZero};
    // The values cover whitespace, signs, bare points, exponents, numbers just past the 32- and
    // 64-bit limits, impossible dates, {$..} markers, control characters and text longer than any
    // field size.
    const std::string values[] = {
        "", " ", "0", "7", "+12", "-1", "-0", " 42", "42 ", "\t5", "1.5", ".5", "5.", "-", ".", "2.675",
        "1e3", "1e30", "2E-2", "12abc", "99999999999999999999", "9223372036854775807", "9223372036854775808",
        "2147483647", "2147483648", "-2147483648", "999999", "1000000", "13.00", "2024-03-05 14:30",
        "2024/12/31", " 2024-3-5T7:08:09 ", "2024-02-30", "1899-12-30 00:00:01", "2024-03-05 14:30:", "Apple{$09}Pie",
        "{$", "{$0D}{$0A}", "a\rb\nc", "Hello, world", std::string(50, 'x') + "0123456789ABCDEF", "\x7F\x01",
        // Bare digits and plain decimals at the edges of the fast paths.
        "000123", "0000", "123456789", "1234567890", "123456789012345678", "1234567890123456789", "007.50",
        "12.345", "0.001", "9999999999999999.99", "2024-02-29 23:59:59", "2023-02-29 10:00:00", "2024-12-31 24:00:00",
    };
    // Sizes run from 1 to 60, so most values meet a field too small for them as well as one that
    // fits.
    const int32_t sizes[] = {1, 2, 3, 4, 6, 8, 40, 60};
    const int32_t codePages[] = {936, kCodePageUTF8, kCodePageUTF16LE, 1252, kCodePageSystem};
    for (const TSDKImportFun codec : codecs) {
        const TSDKImportAsciiFun shortcut = AsciiImportOf(codec);
        ASSERT_NE(shortcut, nullptr);
        for (const std::string& value : values) {
            // Widening byte by byte gives the same text the shortcut sees, since every value here
            // is ASCII.
            const std::u16string text(value.begin(), value.end());
            for (const int32_t size : sizes) {
                for (const int32_t codePage : codePages) {
                    // The price multiple is varied because a price's stored value depends on it.
                    // For example, "1.5" at a multiple of 100 becomes a different number than at a
                    // multiple of 1.
                    for (const int32_t multiple : {1, 100, 1000}) {
                        const auto cp = static_cast<uint32_t>(codePage);
                        const TOutcome general =
                            Capture([&](uint8_t* data) { codec(text, data, size, cp); }, size, multiple);
                        bool taken = false;
                        const TOutcome fast = Capture(
                            [&](uint8_t* data) { taken = shortcut(value, data, size, CodePageKeepsAscii(codePage)); },
                            size, multiple);
                        const auto where = CodecNameOf(codec).Name + " \"" + value + "\" size " + std::to_string(size) +
                                           " code page " + std::to_string(codePage) + " price multiple " +
                                           std::to_string(multiple);
                        // A shortcut that throws is held to the general codec's outcome even
                        // though taken stays false, so it must throw the same error and leave the
                        // same bytes.
                        if (taken || !fast.Error.empty()) {
                            EXPECT_EQ(fast, general) << where;
                        } else {
                            // When the shortcut declines without an error, the result is compared
                            // with an untouched buffer: all 0xA5 bytes and srNone. The default
                            // multiple is used there because nothing is written.
                            EXPECT_EQ(fast, Capture([](uint8_t*) {}, size)) << where;
                        }
                    }
                }
            }
        }
    }
}

// This test covers the UTF-8 shortcut for the two text codecs. The general path gets the value
// after decoding it from UTF-8, and the shortcut gets the raw bytes and the real code page.
TEST(AsciiImport, Utf8ShortcutsWriteWhatTheirCodecsWrite)
{
    const TSDKImportFun codecs[] = {&TMySysData::SetASC, &TPLUCodecs::ImportName};
    // Besides valid text, the values include truncated, overlong and surrogate-encoding UTF-8,
    // whose decoding into replacement characters the shortcut must match or else decline.
    std::vector<std::string> values = {
        "\xE8\x8B\xB9\xE6\x9E\x9C",                          // two CJK characters
        "Caf\xC3\xA9 \xE2\x82\xAC" "5 \xEF\xBC\x91",  // Latin, euro sign, full-width digit
        "\xE8\x8B\xB9{$0A}\xE6\x9E\x9C{$09}x{$0D}",             // markers around CJK
        "a\x00\xC3\xA9",                                    // an embedded NUL
        "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C \xE0\xB8\x81 \xC5\x9E \xEA\xB0\x80",  // Cyrillic, Thai, Turkish, Hangul
        "\xE2\x98\x83\xEE\x80\x80\xEF\xBF\xBF",                   // unmappable: snowman, private use, U+FFFF
        std::string(13, '\x41') + std::string(15, '\xE5') + "\xE6\x9E\x9C",  // invalid, then a character
        "\xFF\xFE", "12\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xE0\x80\x80", "\xF0\x9F\x98\x80",
    };
    std::string longName;
    for (int i = 0; i < 30; ++i) longName += "\xE8\x8B\xB9";  // 90 bytes: cut inside a character at 40
    values.push_back(longName);
    const int32_t sizes[] = {3, 40, 60};
    const int32_t codePages[] = {936,  949,  950,  874,          1250,           1251,  1252,
                                 1254, 1258, 932,  kCodePageUTF8, kCodePageUTF16LE, kCodePageSystem};
    int shortcutsTaken = 0;
    for (const TSDKImportFun codec : codecs) {
        const TSDKImportUtf8Fun shortcut = Utf8ImportOf(codec);
        ASSERT_NE(shortcut, nullptr);
        for (size_t v = 0; v < values.size(); ++v) {
            const std::string& value = values[v];
            const std::u16string text = DecodeText(reinterpret_cast<const uint8_t*>(value.data()), value.size(),
                                                   kCodePageUTF8);
            for (const int32_t size : sizes) {
                for (const int32_t codePage : codePages) {
                    const auto cp = static_cast<uint32_t>(codePage);
                    const TOutcome general = Capture([&](uint8_t* data) { codec(text, data, size, cp); }, size);
                    bool taken = false;
                    const TOutcome fast =
                        Capture([&](uint8_t* data) { taken = shortcut(value, data, size, cp); }, size);
                    const auto where = CodecNameOf(codec).Name + " value " + std::to_string(v) +
                                       " size " + std::to_string(size) + " code page " + std::to_string(codePage);
                    // There is no error branch here. If the shortcut throws, taken stays false and
                    // the outcome is compared with the untouched buffer, so any exception from the
                    // shortcut fails.
                    EXPECT_EQ(fast, taken ? general : Capture([](uint8_t*) {}, size)) << where;
                    shortcutsTaken += taken ? 1 : 0;
                }
            }
        }
    }
    // This guards against a shortcut that simply declines everything. Of the 1092 combinations (2
    // codecs, 14 values, 3 sizes and 13 code pages), more than 100 must be taken.
    EXPECT_GT(shortcutsTaken, 100);
}

}  // namespace
}  // namespace scalink
