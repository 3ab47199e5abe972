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

struct TOutcome {
    std::vector<uint8_t> Bytes;
    std::string Error;
    TSDKSttpSendResult Flag = srNone;
    bool operator==(const TOutcome&) const = default;
};

template <class Import>
TOutcome Capture(Import import, int32_t size)
{
    TOutcome outcome;
    outcome.Bytes.assign(static_cast<size_t>(size), 0xA5);  // shows the bytes left alone
    TPLUCodecContext context;
    context.Flag = &outcome.Flag;
    TPLUCodecScope scope(context);
    try {
        import(outcome.Bytes.data());
    } catch (const EConvertError&) {
        outcome.Error = "EConvertError";
    } catch (const std::out_of_range&) {
        outcome.Error = "out_of_range";
    }
    return outcome;
}

TEST(AsciiImport, ShortcutsWriteWhatTheirCodecsWrite)
{
    const TSDKImportFun codecs[] = {&TMySysData::SetASC,          &TMySysData::SetText,
                                    &TMySysData::SetBCD,          &TMySysData::SetBIN,
                                    &TPLUCodecs::ImportPrice,     &TPLUCodecs::ImportDateTime,
                                    &TPLUCodecs::ImportTaxRate,   &TPLUCodecs::ImportPLUNumber,
                                    &TPLUCodecs::ImportName,      &TPLUCodecs::ImportZero};
    const std::string values[] = {
        "", " ", "0", "7", "+12", "-1", "-0", " 42", "42 ", "\t5", "1.5", ".5", "5.", "-", ".", "2.675",
        "1e3", "1e30", "2E-2", "12abc", "99999999999999999999", "9223372036854775807", "9223372036854775808",
        "2147483647", "2147483648", "-2147483648", "999999", "1000000", "13.00", "2024-03-05 14:30",
        "2024/12/31", " 2024-3-5T7:08:09 ", "2024-02-30", "1899-12-30 00:00:01", "2024-03-05 14:30:", "Apple{$09}Pie",
        "{$", "{$0D}{$0A}", "a\rb\nc", "Hello, world", std::string(50, 'x') + "0123456789ABCDEF", "\x7F\x01",
    };
    const int32_t sizes[] = {1, 2, 3, 4, 6, 8, 40, 60};
    const int32_t codePages[] = {936, kCodePageUTF8, kCodePageUTF16LE, 1252, kCodePageSystem};
    for (const TSDKImportFun codec : codecs) {
        const TSDKImportAsciiFun shortcut = AsciiImportOf(codec);
        ASSERT_NE(shortcut, nullptr);
        for (const std::string& value : values) {
            const std::u16string text(value.begin(), value.end());
            for (const int32_t size : sizes) {
                for (const int32_t codePage : codePages) {
                    const auto cp = static_cast<uint32_t>(codePage);
                    const TOutcome general = Capture([&](uint8_t* data) { codec(text, data, size, cp); }, size);
                    bool taken = false;
                    const TOutcome fast = Capture(
                        [&](uint8_t* data) { taken = shortcut(value, data, size, CodePageKeepsAscii(codePage)); },
                        size);
                    const auto where = CodecNameOf(codec).Name + " \"" + value + "\" size " + std::to_string(size) +
                                       " code page " + std::to_string(codePage);
                    if (taken || !fast.Error.empty()) {
                        EXPECT_EQ(fast, general) << where;
                    } else {
                        EXPECT_EQ(fast, Capture([](uint8_t*) {}, size)) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace scalink
