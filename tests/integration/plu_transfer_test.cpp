// PLU download, upload and delete end to end: the exports against an emulated scale, records
// checked byte for byte in the scale's store.
#include "integration/engine_fixture.h"
#include "items/code_page.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/plu_files.h"
#include "tools/scalesim/fault_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace scalink {
namespace {

using sim::TSimFault;
using test::Hex;
using test::TabFile;
using test::Triple;
// Runs full PLU tasks through the engine fixture against emulated scales and compares the outcome
// byte for byte with each scale's store, the frames it received and the export files. PLUTransfer
// switches the scale's record layout with UseLayout, writes import files with Import, and runs a
// task with Transfer. It reads the results back through Stored, ParamsReceived, ExportRows and
// Column. The tests cover both record layouts, code pages, empty input, bad rows, the retry limit,
// the 20000-row cap and failures injected mid-transfer; PLUFleetTransfer pushes one file to three
// scales at once.
constexpr uint16_t kCmdPLUDown = 0xD520;
constexpr uint16_t kCmdPLUUp = 0x6520;

// 27 CJK characters: 54 bytes in code page 936, so Name1 continues in NameExpand.
const std::u16string kLongName = u"新鲜有机苹果红富士特级果品每公斤价格含税优惠装礼盒精选";

// Encodes UTF-16 text to UTF-8 bytes with the library's code-page encoder, to build import rows
// and expected export values.
std::string Utf8(const std::u16string& text)
{
    const TMyBytes bytes = EncodeText(text, kCodePageUTF8);
    return std::string(bytes.begin(), bytes.end());
}

// A zeroed 512-byte record built by chained Put calls; each call copies its bytes at the offset,
// and the offset plus the value's size must stay within 512.
struct TRecordBytes {
    TMyBytes Bytes = TMyBytes(512, 0);
    TRecordBytes& Put(size_t offset, const TMyBytes& value)
    {
        std::copy(value.begin(), value.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
};

class PLUTransfer : public test::EngineTest {
protected:
    // The board type and version in the identity choose the record layout, and UnitPriceDot sets
    // the price decimals. Board 1 with 0x1400 and board 101 with 0x2000 give the 6-digit layout;
    // board 3 with 0x1500 gives none.
    void UseLayout(uint8_t boardType, uint16_t version, uint8_t unitPriceDot = 2)
    {
        sim::TSimIdentity identity = scales_[0].Identity();
        identity.BoardType = boardType;
        identity.Version = version;
        identity.UnitPriceDot = unitPriceDot;
        scales_[0].SetIdentity(identity);
    }
    std::u16string Import(const std::string& content, const std::string& name = "plu.txt")
    {
        test::WriteFileBytes(dir_ / name, content);
        return (dir_ / name).u16string();
    }
    // Runs one SDK_DT_PLU task to its end and returns its progress reports as triples; the delete
    // passes no file name.
    std::vector<Triple> Transfer(int32_t procType, const std::u16string& file = u"")
    {
        test::TTaskProbe probe;
        return test::Triples(Run(probe, procType, SDK_DT_PLU, file));
    }
    std::map<uint32_t, TMyBytes> Stored() const
    {
        // Copying into a std::map orders records by PLU number, so comparisons do not depend on
        // the store's order.
        const auto records = scales_[0].Store().Records(SDK_DT_PLU);
        return std::map<uint32_t, TMyBytes>(records.begin(), records.end());
    }
    std::vector<uint16_t> ParamsReceived(uint16_t cmd) const
    {
        std::vector<uint16_t> params;
        for (const auto& frame : scales_[0].Received()) {
            // Params come out in order of arrival, resends included.
            const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
            if (head.CMD == cmd) params.push_back(head.Param);
        }
        return params;
    }
    // The export file's lines without the byte-order mark, split at tabs.
    std::vector<test::TTextRow> ExportRows(const std::string& name) const
    {
        const std::string text = test::ReadFileBytes(dir_ / name);
        // rfind at position 0 checks only that the text starts with the mark.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 byte-order mark";
        std::vector<test::TTextRow> rows;
        // Reading starts after the three bytes of the mark; a line without CR LF ends the loop, so
        // any trailing text is not returned.
        for (size_t pos = 3; pos < text.size();) {
            const size_t end = text.find("\r\n", pos);
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            if (end == std::string::npos) break;
            test::TTextRow row;
            const std::string line = text.substr(pos, end - pos);
            for (size_t start = 0;;) {
                const size_t tab = line.find('\t', start);
                // Empty fields between tabs are kept, so each row has one more field than its line
                // has tabs.
                row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            rows.push_back(row);
            pos = end + 2;
        }
        return rows;
    }
    static std::string Column(const std::vector<test::TTextRow>& rows, size_t row, const std::string& name)
    {
        const auto& header = rows.at(0);
        // The position of the name in the header picks the field; a name not in the header gives
        // an index equal to the header's size.
        const size_t at = static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
        return rows.at(row).at(at);
    }
};

// Columns shared by EdgeFile and the fleet test, in the order their rows give values.
const test::TTextRow kEdgeHeader = {"LFCode", "ItemCode", "Name1", "Name2", "UnitPrice", "DiscountUnitPrice",
                                    "VipPrice", "TaxRate", "ProducedDateTime", "protocolVarietas", "department"};

std::string EdgeFile()
{
    // Row 0 has PLU 0, a name too long for Name1, a tab marker in Name2, prices that round at the
    // third decimal and no date. Row 1 has PLU 1000000, which is too big for six digits, a bare
    // price of 1 and department 255.
    return TabFile(kEdgeHeader, {{"0", "11", Utf8(kLongName), "A{$09}B", "12.34", "0.125", "0.375", "13", "",
                                  "7", "5"},
                                 {"1000000", "22", "Pear", "", "1", "", "", "", "2024-03-05 14:30", "", "255"}},
                   true);
}

TEST_F(PLUTransfer, EightDigitDownloadStoresEveryFieldExactly)
{
    EXPECT_EQ(Transfer(ptDown, Import(EdgeFile())),
              (std::vector<Triple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));

    const TMyBytes name = EncodeText(kLongName, 936);
    const TRecordBytes first = TRecordBytes()
                                   .Put(4, Hex("00 00 00 00 00 00 00 11"))
                                   .Put(12, Hex("05"))
                                   .Put(13, TMyBytes(name.begin(), name.begin() + 40))
                                   .Put(53, TMyBytes{'A', '\t', 'B'})
                                   .Put(137, Hex("00 00 00 00 12 34"))
                                   .Put(148, Hex("18 99 12 30 00 00"))
                                   .Put(167, Hex("00 00 00 00 00 12"))
                                   .Put(243, Hex("00 00 00 00 00 38"))
                                   .Put(249, Hex("05 14"))
                                   .Put(267, TMyBytes(name.begin() + 40, name.end()));
    const TRecordBytes second = TRecordBytes()
                                    .Put(0, Hex("00 0F 42 40"))
                                    .Put(4, Hex("00 00 00 00 00 00 00 22"))
                                    .Put(12, Hex("FF"))
                                    .Put(13, TMyBytes{'P', 'e', 'a', 'r'})
                                    .Put(137, Hex("00 00 00 00 01 00"))
                                    .Put(148, Hex("20 24 03 05 14 30"));
    EXPECT_EQ(Stored(), (std::map<uint32_t, TMyBytes>{{0, first.Bytes}, {1000000, second.Bytes}}));

    // One packet per row, Param = row index, the scale's device number; the clock set before them.
    const auto frames = scales_[0].Received();
    ASSERT_GE(frames.size(), 4u);
    // frames[1] is the clock frame, sent with device ID 0; the PLU frames, the last of them
    // included, carry the scale's own device number.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(frames[1].Frame).CMD, 0xD52F);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(frames[1].Frame).DeviceID, 0);
    EXPECT_EQ(ParamsReceived(kCmdPLUDown), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(frames.back().Frame).DeviceID, scales_[0].DeviceNumber());
}

TEST_F(PLUTransfer, SixDigitDownloadSkipsRowsWithoutAUsablePLUNumber)
{
    // A scale without price decimals: 2.5 is stored as 2 (ties to even).
    UseLayout(1, 0x1400, 0);
    const std::string longAscii(50, 'x');
    const std::string file = TabFile({"LFCode", "Name1", "Name2", "MaxWeight", "UnitPrice"},
                                     {{"0", "zero", "", "", ""},
                                      {"1000000", "too big", "", "", ""},
                                      {"999999", longAscii, "A{$09}B", "15", "2.5"},
                                      {"abc", "no number", "", "", ""},
                                      {"42", "Apple", "", "", ""}});
    EXPECT_EQ(Transfer(ptDown, Import(file)),
              (std::vector<Triple>{{1, 0, 5}, {1, 3, 5}, {1, 5, 5}, {0, 5, 5}}));
    EXPECT_EQ(ParamsReceived(kCmdPLUDown), (std::vector<uint16_t>{2, 4}));

    // 6-digit layout: LFCode 3 bytes BCD, everything up to protocolVarietas one byte lower, plain
    // ASC names (no markers, no spill), ASC for MaxWeight.
    const TRecordBytes big = TRecordBytes()
                                 .Put(0, Hex("99 99 99"))
                                 .Put(12, TMyBytes(longAscii.begin(), longAscii.begin() + 40))
                                 .Put(52, TMyBytes{'A', '{', '$', '0', '9', '}', 'B'})
                                 .Put(136, Hex("00 00 00 00 00 02"))
                                 .Put(221, TMyBytes{'1', '5'});
    const TRecordBytes small = TRecordBytes().Put(0, Hex("00 00 42")).Put(12, TMyBytes{'A', 'p', 'p', 'l', 'e'});
    EXPECT_EQ(Stored(), (std::map<uint32_t, TMyBytes>{{42, small.Bytes}, {999999, big.Bytes}}));
}

TEST_F(PLUTransfer, UploadGivesEveryFieldBack)
{
    // The download must succeed before the upload has anything to read; clearing the received
    // frames leaves only the upload's Params to count.
    ASSERT_EQ(std::get<0>(Transfer(ptDown, Import(EdgeFile())).back()), 0u);
    scales_[0].ClearReceived();
    EXPECT_EQ(Transfer(ptUp, (dir_ / "out" / "plu.txt").u16string()),
              (std::vector<Triple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    // One upload request per record, Param 0 and then 1.
    EXPECT_EQ(ParamsReceived(kCmdPLUUp), (std::vector<uint16_t>{0, 1}));

    const auto rows = ExportRows("out/plu.txt");
    ASSERT_EQ(rows.size(), 3u);
    // The export has 48 columns whichever columns the import had.
    EXPECT_EQ(rows[0].size(), 48u);
    EXPECT_EQ(rows[0].front(), "LFCode");
    EXPECT_EQ(rows[0].back(), "SpeedCode");
    EXPECT_EQ(rows[1].size(), 48u);
    EXPECT_EQ(Column(rows, 1, "LFCode"), "0");
    EXPECT_EQ(Column(rows, 1, "ItemCode"), "11");
    EXPECT_EQ(Column(rows, 1, "Department"), "5");
    // The long name comes back whole: Name1 and its continuation are joined and decoded from code
    // page 936.
    EXPECT_EQ(Column(rows, 1, "Name1"), Utf8(kLongName));
    EXPECT_EQ(Column(rows, 1, "Name2"), "A{$09}B");
    EXPECT_EQ(Column(rows, 1, "UnitPrice"), "12.34");
    // Prices come back as stored at two decimals, so 0.125 reads 0.12 and 0.375 reads 0.38;
    // TaxRate is also shown with two decimals.
    EXPECT_EQ(Column(rows, 1, "DiscountUnitPrice"), "0.12");
    EXPECT_EQ(Column(rows, 1, "VipPrice"), "0.38");
    EXPECT_EQ(Column(rows, 1, "TaxRate"), "13.00");
    // Both the default and the set date come back with seconds 01; only all-zero bytes read as
    // 00:00:00.
    EXPECT_EQ(Column(rows, 1, "ProducedDateTime"), "1899-12-30 00:00:01");
    EXPECT_EQ(Column(rows, 1, "protocolVarietas"), "0");
    EXPECT_EQ(Column(rows, 2, "LFCode"), "1000000");
    EXPECT_EQ(Column(rows, 2, "UnitPrice"), "1");
    EXPECT_EQ(Column(rows, 2, "ProducedDateTime"), "2024-03-05 14:30:01");
    EXPECT_EQ(Column(rows, 2, "DiscountStartDateTime"), "1899-12-30 00:00:00") << "all-zero bytes";
}

TEST_F(PLUTransfer, VietnameseNamesKeepTheirToneMarksBothWays)
{
    // A scale with code page 1258 receives toned letters it has no byte for as the base letter and a
    // combining tone mark, and the names pulled back are the names pushed.
    sim::TSimIdentity identity = scales_[0].Identity();
    // With code page 1258 in the scale's identity, the client encodes names in that page.
    identity.CodePage = 1258;
    scales_[0].SetIdentity(identity);
    const std::vector<std::pair<std::u16string, std::string>> names = {
        {u"Thứ bảy", "54 68 fd ec 20 62 61 d2 79"},
        {u"Chủ nhật", "43 68 75 d2 20 6e 68 e2 f2 74"},
        {u"Nguyễn Văn Đức", "4e 67 75 79 ea de 6e 20 56 e3 6e 20 d0 fd ec 63"},
        {u"àáảãạ ẦẤẨẪẬ", "e0 e1 61 d2 61 de 61 f2 20 c2 cc c2 ec c2 d2 c2 de c2 f2"},
        {u"ằắẳẵặ ỜỚỞỠỢ", "e3 cc e3 ec e3 d2 e3 de e3 f2 20 d5 cc d5 ec d5 d2 d5 de d5 f2"},
        {u"ừứửữự ỲÝỶỸỴ", "fd cc fd ec fd d2 fd de fd f2 20 59 cc 59 ec 59 d2 59 de 59 f2"},
        {u"đỏ Đồng ₫", "f0 6f d2 20 d0 f4 cc 6e 67 20 fe"},
    };
    std::vector<test::TTextRow> rows;
    // Each name gets PLU number i + 1, so record i + 1 holds name i.
    for (size_t i = 0; i < names.size(); ++i) rows.push_back({std::to_string(i + 1), "1", Utf8(names[i].first)});
    ASSERT_EQ(std::get<0>(Transfer(ptDown, Import(TabFile({"LFCode", "ItemCode", "Name1"}, rows, true))).back()), 0u);
    const auto stored = Stored();
    for (size_t i = 0; i < names.size(); ++i) {
        const TMyBytes expected = Hex(names[i].second);
        const TMyBytes& record = stored.at(static_cast<uint32_t>(i + 1));
        // Only as many bytes as the expected encoding are compared; the rest of the name field is
        // not checked.
        EXPECT_EQ(TMyBytes(record.begin() + 13, record.begin() + 13 + static_cast<std::ptrdiff_t>(expected.size())),
                  expected)
            << Utf8(names[i].first);
    }
    ASSERT_EQ(std::get<0>(Transfer(ptUp, (dir_ / "vi.txt").u16string()).back()), 0u);
    const auto back = ExportRows("vi.txt");
    ASSERT_EQ(back.size(), names.size() + 1);
    // The names read back equal the UTF-8 of the names pushed.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Column(back, i + 1, "Name1"), Utf8(names[i].first));
}

TEST_F(PLUTransfer, SixDigitUploadReadsBCDNumbersAndPlainNames)
{
    UseLayout(101, 0x2000);
    // Plain ASC names keep a tab byte as it is; the export line drops it.
    const TRecordBytes record =
        TRecordBytes().Put(0, Hex("12 34 56")).Put(12, TMyBytes{' ', 'K', 'i', '\t', 'w', 'i', ' '});
    scales_[0].Store().Put(SDK_DT_PLU, 123456, record.Bytes);
    EXPECT_EQ(Transfer(ptUp, (dir_ / "plu.txt").u16string()), (std::vector<Triple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    const auto rows = ExportRows("plu.txt");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows, 1, "LFCode"), "123456");
    // The spaces around the name and the tab inside it are gone from the exported name.
    EXPECT_EQ(Column(rows, 1, "Name1"), "Kiwi");
}

TEST_F(PLUTransfer, UploadFromAScaleWithoutPLUsWritesTheHeaderOnly)
{
    // With no records, only the start and end reports come, at 0 of 0.
    EXPECT_EQ(Transfer(ptUp, (dir_ / "plu.txt").u16string()), (std::vector<Triple>{{1, 0, 0}, {0, 0, 0}}));
    const auto rows = ExportRows("plu.txt");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 48u);
    // No per-record request is sent when there are no records.
    EXPECT_TRUE(ParamsReceived(kCmdPLUUp).empty());
}

TEST_F(PLUTransfer, DeleteClearsTheTable)
{
    scales_[0].Store().Put(SDK_DT_PLU, 7, TMyBytes(512, 0));
    EXPECT_EQ(Transfer(ptDel), (std::vector<Triple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 0u);
    // The whole table is cleared by one frame of command 0xD521 with Param 0.
    EXPECT_EQ(ParamsReceived(0xD521), (std::vector<uint16_t>{0}));
}

TEST_F(PLUTransfer, EmptyOrHeaderOnlyFileEndsAtOnce)
{
    // An empty file, a file holding only the UTF-8 mark, and a header with no rows each end at 0
    // of 0.
    for (const std::string content : {"", "\xEF\xBB\xBF", "LFCode\tName1\r\n"}) {
        EXPECT_EQ(Transfer(ptDown, Import(content)), (std::vector<Triple>{{1, 0, 0}, {0, 0, 0}})) << content;
    }
    EXPECT_TRUE(ParamsReceived(kCmdPLUDown).empty());
}

TEST_F(PLUTransfer, RowWithTooFewValuesEndsTheDownloadWith259)
{
    const std::string file = TabFile({"LFCode", "Name1"}, {{"1", "a"}, {"2"}, {"3", "c"}});
    // Row 1 is stored; row 2 lacks Name1, so the task ends with 259 at index 2 and row 3 is never
    // sent.
    EXPECT_EQ(Transfer(ptDown, Import(file)), (std::vector<Triple>{{1, 0, 3}, {1, 1, 3}, {259, 2, 3}}));
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 1u);
}

TEST_F(PLUTransfer, WrongParamToleratedUpToTheRetryLimit)
{
    // Every request of row 1 is answered by `stale` confirmations of row 0 before the right one.
    auto answerWithStale = [this](int stale) {
        scales_[0].SetHandler(kCmdPLUDown, [stale](sim::TSimScale& scale, const sim::TSimRequest& request) {
            std::vector<TMyBytes> answers;
            sim::TSimRequest old = request;
            // The stale reply carries the previous row's Param, which is 0 for row 1.
            old.Head.Param = static_cast<uint16_t>(request.Head.Param - 1);
            if (request.Head.Param == 1) answers.assign(static_cast<size_t>(stale), scale.Success(old));
            answers.push_back(scale.Success(request));
            return answers;
        });
    };
    // Pins the retry setting these counts depend on: six stale replies still pass, and seven end
    // the task.
    ASSERT_EQ(TimeOutParams().GetParamTryCount, 5);
    const std::string file = TabFile({"LFCode"}, {{"1"}, {"2"}, {"3"}});
    answerWithStale(6);
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(0, 3, 3));
    answerWithStale(7);
    // Seven stale replies end the task with 263 at 2 of 3, while row 1 is in progress.
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(263, 2, 3));
}

TEST_F(PLUTransfer, TwentyFiveThousandRowsStopAtTwentyThousand)
{
    const auto reports = Transfer(ptDown, Import(test::NumberedPLUFile(1, 25000)));
    // The first report already gives the capped total of 20000.
    EXPECT_EQ(reports.front(), Triple(1, 0, 20000));
    EXPECT_EQ(reports.back(), Triple(0, 20000, 20000));
    // 20000 row reports lie between the start report and the end report.
    EXPECT_EQ(reports.size(), 20002u);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 20000u);
    // Rows 20001 to 25000 of the file are never sent.
    EXPECT_EQ(stored.rbegin()->first, 20000u);
}

TEST_F(PLUTransfer, FaultsInTheMiddleOfATransfer)
{
    const std::string file = test::NumberedPLUFile(1, 6);

    // The scale refuses record 3 with reason 3: code 267 at index 4, records 0..2 kept.
    TSimFault refuse = TSimFault::Error(3, kCmdPLUDown);
    // Param 3 limits the refusal to the fourth record.
    refuse.Param = 3;
    scales_[0].Faults().Add(refuse);
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(267, 4, 6));
    // Records 0 to 2 stay stored.
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 3u);

    // Every third answer is lost: the client sends again and the download completes.
    scales_[0].Faults().Clear();
    TSimFault loss = TSimFault::Drop(kCmdPLUDown);
    // Every = 3 drops one answer in three.
    loss.Every = 3;
    scales_[0].Faults().Add(loss);
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(0, 6, 6));
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 6u);

    // One stale Param for record 2: the client waits for another answer, sends again on silence and
    // goes on. Stale for ever: the retry limit ends the task with 263.
    scales_[0].Faults().Clear();
    scales_[0].ClearReceived();
    TSimFault stale = TSimFault::StaleParam(kCmdPLUDown);
    // Times = 1 makes only one answer for record 2 stale.
    stale.Param = 2;
    stale.Times = 1;
    scales_[0].Faults().Add(stale);
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(0, 6, 6));
    // Param 2 appears twice because record 2 was sent again after the stale answer.
    EXPECT_EQ(ParamsReceived(kCmdPLUDown), (std::vector<uint16_t>{0, 1, 2, 2, 3, 4, 5}));
    scales_[0].Faults().Clear();
    // Times = -1 keeps the stale answer going without end.
    stale.Times = -1;
    scales_[0].Faults().Add(stale);
    TSDKTimeOutParams quick = TimeOutParams();
    // A SyncTimeOut of 100 shortens each wait, so the retries of this case finish quickly.
    quick.SyncTimeOut = 100;
    SetTimeOutParams(quick);
    // 263 at index 3: records 0 and 1 are done, and the retries ran out on record 2.
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(263, 3, 6));

    // Download: the scale falls silent at record 4 (code 280 at index 5); records 0..3 are stored.
    scales_[0].Faults().Clear();
    // Emptying the store makes the count below show only this run's records.
    scales_[0].Store().ClearAll();
    TSimFault mute = TSimFault::Silence();
    mute.Cmd = kCmdPLUDown;
    // Skip = 4 lets four download frames through before the silence.
    mute.Skip = 4;
    scales_[0].Faults().Add(mute);
    EXPECT_EQ(Transfer(ptDown, Import(file)).back(), Triple(280, 5, 6));
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 4u);
    scales_[0].Faults().Clear();
    // Restores all six records for the upload cases below.
    ASSERT_EQ(Transfer(ptDown, Import(file)).back(), Triple(0, 6, 6));

    // Upload: the scale falls silent after four records. The export file keeps those four.
    scales_[0].Faults().Clear();
    TSimFault silence = TSimFault::Silence();
    silence.Cmd = kCmdPLUUp;
    silence.Skip = 4;
    scales_[0].Faults().Add(silence);
    EXPECT_EQ(Transfer(ptUp, (dir_ / "up.txt").u16string()).back(), Triple(280, 5, 6));
    const auto rows = ExportRows("up.txt");
    // The header plus the four records read before the silence; rows[4] is PLU 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4][0], "4");

    // Upload answers with fewer than 512 data bytes end the task (error answer of another length).
    // Matched by Param: the silent task's last resend may still reach the scale after this point.
    scales_[0].Faults().Clear();
    TSimFault shortAnswer = TSimFault::ShortData(100, kCmdPLUUp);
    // Only the answer for Param 1 is cut to 100 bytes, so a late resend from the previous task
    // cannot trigger it.
    shortAnswer.Param = 1;
    scales_[0].Faults().Add(shortAnswer);
    EXPECT_EQ(Transfer(ptUp, (dir_ / "short.txt").u16string()).back(), Triple(275, 2, 6));
    // The header plus the one record read before the short answer.
    EXPECT_EQ(ExportRows("short.txt").size(), 2u);
}

TEST_F(PLUTransfer, BoardWithoutALayoutEndsWith293AndSendsNothing)
{
    UseLayout(3, 0x1500);
    // Both directions stop with 293 before sending any frame: no PLU, clock or 0x6552 frame is
    // sent, and the upload leaves a file holding only the UTF-8 mark.
    EXPECT_EQ(Transfer(ptDown, Import(EdgeFile())), (std::vector<Triple>{{1, 0, 0}, {293, 0, 0}}));
    EXPECT_EQ(Transfer(ptUp, (dir_ / "up.txt").u16string()), (std::vector<Triple>{{1, 0, 0}, {293, 0, 0}}));
    EXPECT_TRUE(ParamsReceived(kCmdPLUDown).empty());
    EXPECT_TRUE(ParamsReceived(0xD52F).empty());
    EXPECT_TRUE(ParamsReceived(0x6552).empty());
    EXPECT_EQ(test::ReadFileBytes(dir_ / "up.txt"), "\xEF\xBB\xBF");
}

TEST_F(PLUTransfer, StreamActionThroughATaskSendsNothing)
{
    // ptStream run as a task gives only the start report.
    EXPECT_EQ(Transfer(ptStream, Import(EdgeFile())), (std::vector<Triple>{{1, 0, 0}}));
    EXPECT_TRUE(ParamsReceived(kCmdPLUDown).empty());
}

// Three scales at once: 0 and 1 alike, 2 with three price decimals, which changes every price.
class PLUFleetTransfer : public test::EngineTest {
protected:
    // Asks the engine fixture for three emulated scales.
    PLUFleetTransfer() : EngineTest(3) {}
    std::u16string Import(const std::string& content)
    {
        test::WriteFileBytes(dir_ / "fleet.txt", content);
        return (dir_ / "fleet.txt").u16string();
    }
    std::map<uint32_t, TMyBytes> Stored(size_t scale) const
    {
        const auto records = scales_[scale].Store().Records(SDK_DT_PLU);
        return std::map<uint32_t, TMyBytes>(records.begin(), records.end());
    }
    // Pushes File to the given scales at once; each scale's reports.
    std::vector<std::vector<Triple>> Push(const std::vector<size_t>& scales, const std::u16string& file)
    {
        // One probe per scale keeps each task's reports apart.
        std::vector<test::TTaskProbe> probes(scales.size());
        std::vector<SDK_TASK> tasks;
        for (size_t i = 0; i < scales.size(); ++i)
            tasks.push_back(StartOn(scales[i], probes[i], ptDown, SDK_DT_PLU, file));
        std::vector<std::vector<Triple>> reports;
        for (size_t i = 0; i < scales.size(); ++i) {
            EXPECT_NE(tasks[i], SDK_NO_TASK);
            SDK_WaitForTask(tasks[i]);
            reports.push_back(test::Triples(probes[i].ReportsCopy()));
        }
        return reports;
    }
};

TEST_F(PLUFleetTransfer, ScalesPushedOneFileAtOnceStoreWhatALonePushStores)
{
    // Three price decimals on scale 2 change every stored price.
    sim::TSimIdentity identity = scales_[2].Identity();
    identity.UnitPriceDot = 3;
    scales_[2].SetIdentity(identity);
    // Rows of every kind, a row with a bad PLU number among them; each answer a little late, so
    // that the three tasks run side by side.
    std::vector<test::TTextRow> rows = {{"0", "11", Utf8(kLongName), "A{$09}B", "12.34", "0.125", "0.375", "13", "",
                                         "7", "5"},
                                        {"x", "1", "skipped", "", "1", "", "", "", "", "", ""}};
    for (int i = 1; i <= 60; ++i) {
        const std::string n = std::to_string(i);
        // Odd rows get a CJK name and even rows an ASCII one; prices end in .5, and VipPrice is
        // "0." followed by the row number.
        rows.push_back({n, "2" + n, i % 2 ? Utf8(u"苹果") + n : "Pear " + n, "", n + ".5", "", "0." + n, "",
                        "2024-03-05 14:30", "", n});
    }
    const std::u16string file = Import(TabFile(kEdgeHeader, rows, true));
    // A Delay of 1 on each PLU download answer keeps the three tasks overlapping.
    for (size_t i = 0; i < scales_.Count(); ++i) scales_[i].Faults().Add(sim::TSimFault::Delay(1, kCmdPLUDown));

    const auto alone0 = Push({0}, file);
    const auto alone2 = Push({2}, file);
    const std::map<uint32_t, TMyBytes> lone0 = Stored(0), lone2 = Stored(2);
    // 61 records: row 0 and the 60 numbered rows; the x row is skipped.
    ASSERT_EQ(lone0.size(), 61u);
    // Scale 2's records must differ from scale 0's, so a mix-up between scales would show.
    ASSERT_NE(lone0, lone2);

    const auto together = Push({0, 1, 2}, file);
    // Scales 0 and 1 share an identity, so both must report what scale 0 reported alone.
    EXPECT_EQ(together, (std::vector<std::vector<Triple>>{alone0[0], alone0[0], alone2[0]}));
    EXPECT_EQ(Stored(0), lone0);
    EXPECT_EQ(Stored(1), lone0);
    EXPECT_EQ(Stored(2), lone2);
}

}  // namespace
}  // namespace scalink
