#include "items/custom_item.h"
#include "items/code_page.h"
#include "items/sys_data.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

TSDKRAMFieldDynArray SampleFields()
{
    return {
        SetFieldInfo(u"ID", &TMySysData::SetBIN, nullptr, 0, 2),
        SetFieldInfo(u"%Nil%", &TMySysData::SetASC, &TMySysData::GetASC, 2, 2),
        SetFieldInfo(u"Name", &TMySysData::SetASC, &TMySysData::GetASC, 4, 6),
        SetFieldInfo(u"Reserve", nullptr, &TMySysData::GetBIN, 10, 1),
        SetFieldInfo(u"Code", &TMySysData::SetBIN, &TMySysData::GetBIN, 11, 2),
    };
}

TEST(ExportLines, HeaderAndRecordHaveTheSameColumns)
{
    const TSDKRAMFieldDynArray fields = SampleFields();
    EXPECT_EQ(TSDKSttpCustomItem::GetExportHeaderLine(fields, 3), u"Name");
    EXPECT_EQ(TSDKSttpCustomItem::GetExportHeaderLine(fields, 5), u"Name\tCode");
    EXPECT_EQ(TSDKSttpCustomItem::GetExportHeaderLine(fields, 0), u"");
    EXPECT_EQ(TSDKSttpCustomItem::GetExportHeaderLine(fields, 99), u"Name\tCode");

    // Two leading bytes before the record: the Offset argument skips them.
    TMyBytes data = {0xAA, 0xBB, 0, 1, 0, 0, 'a', '\t', 'b', 0, 0, 0, 7, 0x01, 0x02};
    EXPECT_EQ(TSDKSttpCustomItem::RecordToExportLine(data, fields, 5, 2, 936), u"ab\t258");
}

TEST(ExportLines, AShortRecordReadsAsZeroBeyondItsEnd)
{
    const TSDKRAMFieldDynArray fields = SampleFields();
    const TMyBytes data = {0, 0, 0, 0, 'x', 'y'};  // ends inside Name
    EXPECT_EQ(TSDKSttpCustomItem::RecordToExportLine(data, fields, 5, 0, 936), u"xy\t0");
    EXPECT_EQ(TSDKSttpCustomItem::RecordToExportLine({}, fields, 5, 100, 936), u"\t0");
}

TEST(LFCodeCount, BoardTypeAndVersionSelectTheDigits)
{
    struct Case {
        uint8_t board;
        uint16_t version;
        int32_t digits;
    };
    const Case cases[] = {{1, 0x1400, 6},   {1, 0x1500, 8},   {2, 0x14FF, 6},   {101, 0x20FF, 6},
                          {102, 0x2100, 8}, {101, 0xFFFF, 8}, {3, 0x1500, -1},  {0, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TSDKSttpCustomItem::LFCodeCountFor(c.board, c.version), c.digits)
            << int(c.board) << " " << c.version;
    }
    // Without a task (stream mode) the device takes 8 digits.
    TSDKSttpCustomItem item(std::u16string(u"none.txt"));
    EXPECT_EQ(item.Support_LFCode_Count(), 8);
    EXPECT_EQ(item.DeviceCodePage(), 936);
}

TEST(ConvertStreamEncoding, ReencodesBlockByBlockAndRewinds)
{
    const std::u16string text = u"AB\u4E2D\u6587CD";  // two CJK characters: 3 bytes each in UTF-8
    TMemoryStream source(EncodeText(text, 65001));
    source.SetPosition(5);  // the conversion starts at 0 whatever the position
    TMemoryStream dest;
    TSDKSttpCustomItem::ConvertStreamEncoding(source, dest, 65001, 936, 4096);
    EXPECT_EQ(dest.Position(), 0);
    EXPECT_EQ(dest.Bytes(), EncodeText(text, 936));

    // A block boundary inside a character breaks that character but keeps everything else.
    TMemoryStream cut;
    TSDKSttpCustomItem::ConvertStreamEncoding(source, cut, 65001, 65001, 3);
    const std::u16string back = DecodeText(cut.Bytes(), 65001);
    EXPECT_EQ(back.substr(0, 2), u"AB");
    EXPECT_EQ(back.substr(back.size() - 2), u"CD");
    EXPECT_NE(back, text);

    // Appends to what the destination holds; a block size of 0 converts all at once.
    TMemoryStream appended(TMyBytes{'x'});
    TSDKSttpCustomItem::ConvertStreamEncoding(source, appended, 65001, 65001, 0);
    TMyBytes expected{'x'};
    const TMyBytes utf8 = EncodeText(text, 65001);
    expected.insert(expected.end(), utf8.begin(), utf8.end());
    EXPECT_EQ(appended.Bytes(), expected);
}

TEST(UPDataCount, ReadsBigEndianSlots)
{
    TMyBytes counts(20, 0);
    counts[0] = 0x01;
    counts[1] = 0x02;
    counts[18] = 0xFF;
    counts[19] = 0xFE;
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(counts, 0), 0x0102);
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(counts, 9), 0xFFFE);
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(counts, 10), 0);
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(counts, -1), 0);
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(TMyBytes(3, 0xFF), 1), 0);
}

// The confirmation rule's verdicts; what it reports is checked end to end against the emulator.
TEST(ConfirmationRule, VerdictsForEachKindOfAnswer)
{
    TSDKSttpCustomItem item(std::u16string(u"none.txt"));
    item.FParamCountOut = 2;
    const auto answer = [](uint16_t cmd, uint16_t param, size_t dataLen) {
        return TSttpProtocol::Package(kSttpSign, 0, cmd, param, 0, TMyBytes(dataLen, 0x11));
    };

    EXPECT_EQ(item.ConfirmAnswer(4, {}, kCmdSuccess), rcStop);
    EXPECT_EQ(item.ConfirmAnswer(4, TMyBytes(12, 0), kCmdSuccess), rcStop);
    EXPECT_EQ(item.ConfirmAnswer(4, answer(0x1234, 4, 0), kCmdSuccess), rcStop);
    EXPECT_EQ(item.ConfirmAnswer(4, answer(kCmdError, 4, 1), kCmdSuccess), rcStop);

    // Wrong Param: tolerated FParamCountOut + 1 times, then the task stops.
    EXPECT_EQ(item.ConfirmAnswer(4, answer(kCmdSuccess, 3, 0), kCmdSuccess), rcRetry);
    EXPECT_EQ(item.ConfirmAnswer(4, answer(kCmdSuccess, 3, 0), kCmdSuccess), rcRetry);
    EXPECT_EQ(item.ConfirmAnswer(4, answer(kCmdSuccess, 3, 0), kCmdSuccess), rcRetry);
    EXPECT_EQ(item.FParamCount, 3);
    EXPECT_EQ(item.ConfirmAnswer(4, answer(kCmdSuccess, 3, 0), kCmdSuccess), rcStop);

    // A confirmed answer resets the count and hands over the data part.
    item.FParamCount = 2;
    TMyBytes seen;
    EXPECT_EQ(item.ConfirmAnswer(4, answer(0x6520, 4, 5), 0x6520, 5,
                                 [&](const TMyBytes& payload) { seen = payload; }),
              rcContinue);
    EXPECT_EQ(item.FParamCount, 0);
    EXPECT_EQ(seen, TMyBytes(5, 0x11));

    // Too little data, by the header or by the real length, is not the expected answer.
    EXPECT_EQ(item.ConfirmAnswer(4, answer(0x6520, 4, 4), 0x6520, 5), rcStop);
    TMyBytes lying = answer(0x6520, 4, 2);
    lying[12] = 5;  // DataLen claims 5
    EXPECT_EQ(item.ConfirmAnswer(4, lying, 0x6520, 5), rcStop);
}

TEST(ItemBinding, StreamModeBindsTheStreamPairAndTheBaseStops)
{
    TSDKSttpCustomItem item(static_cast<TMemoryStream*>(nullptr));
    TMyBytes data;
    EXPECT_EQ(item.GetSendData(0, data), srNone);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(item.SetRecvData(0, {}), rcStop);
    item.FGetSendData = nullptr;
    EXPECT_THROW(item.GetSendData(0, data), std::logic_error);
    EXPECT_THROW(item.ExecParams(), std::logic_error);
}

}  // namespace
}  // namespace scalink
