// The whole-table pipeline: file -> rows -> ordered rows -> device records -> packages.
#include "items/code_page.h"
#include "items/sdk_utils.h"

#include <algorithm>
#include <cstring>

namespace scalink {

namespace {

bool IsBlank(std::u16string_view line)
{
    // Treats empty lines, and lines made only of spaces, TABs or control characters, as blank.
    return std::all_of(line.begin(), line.end(), [](char16_t c) { return c <= u' '; });
}

}  // namespace

TMyStringsDynArray TSDKUtils::GetImportStringsDynArray(TStream* FileStream, int32_t FileCodePage,
                                                       bool LineFeedEndsLine)
{
    TMyStringsDynArray rows;
    if (FileStream == nullptr) return rows;
    int64_t skip = 0;
    int32_t codePage = FileCodePage;
    // The UTF-16 and UTF-8 code pages skip their byte-order mark's length whether or not a mark is
    // there. -1 decodes as UTF-8 from byte 0. Any other code page decodes from byte 0.
    switch (FileCodePage) {
        case kCodePageUTF16LE:
        case kCodePageUTF16BE:
            skip = 2;
            break;
        case kCodePageUTF8:
            skip = 3;
            break;
        case -1:
            codePage = kCodePageUTF8;
            break;
        default:
            break;
    }
    FileStream->SetPosition(skip);
    const TMyBytes bytes = FileStream->ReadRest();
    std::u16string text = DecodeText(bytes, codePage);
    // The text gets a TAB at its very end, so an unterminated last line has one more, empty, field.
    text.push_back(u'\t');

    const std::u16string_view all(text);
    // The set of characters searched for as line ends. LF is included only when LineFeedEndsLine
    // is set.
    const std::u16string_view lineEnds = LineFeedEndsLine ? u"\r\n" : u"\r";
    // The appended TAB makes the text non-empty. For "A\tB\r\n1\t2" the rows are ["A","B"] and
    // ["1","2",""], because the last line reaches the appended TAB.
    for (size_t start = 0; start <= all.size();) {
        size_t cr = all.find_first_of(lineEnds, start);
        if (cr == std::u16string_view::npos) cr = all.size();
        const std::u16string_view line = all.substr(start, cr - start);
        // Blank lines give no row, so they never shift later rows.
        if (!IsBlank(line)) rows.push_back(SplitString(std::u16string(line), u"\t"));
        // CR LF counts as one line end; an LF on its own stays inside the line unless it ends lines.
        start = cr + 1;
        // Takes CR LF as one line end, so when LF also ends lines the pair does not produce an
        // extra line.
        if (start < all.size() && all[cr] == u'\r' && all[start] == u'\n') ++start;
        // The text end has been reached, so this was the last line.
        if (cr == all.size()) break;
    }
    return rows;
}

TMyStringsDynArray TSDKUtils::FullStringDataItems(const TMyStringsDynArray& StringDataItems,
                                                  const std::u16string& OrderField, int32_t Start,
                                                  int32_t Count)
{
    const size_t count = static_cast<size_t>(std::max(Count, 0));
    const TMyStrings header = StringDataItems.empty() ? TMyStrings{} : StringDataItems.front();
    // Every data row starts as empty strings, one per header column. An empty input or a
    // header-only input gives the header plus Count empty rows.
    TMyStringsDynArray rows(count + 1, TMyStrings(header.size()));
    rows[0] = header;
    if (StringDataItems.size() < 2) return rows;

    const int32_t orderColumn = OrderField.empty() ? -1 : GetFieldIndex(StringDataItems, OrderField);
    if (orderColumn < 0) {
        // File order: data rows beyond Count are dropped, and missing ones stay empty.
        for (size_t i = 1; i < StringDataItems.size() && i <= count; ++i) rows[i] = StringDataItems[i];
        return rows;
    }
    // From the last row to the first, so that the earliest row with a value is the one that stays.
    for (size_t i = StringDataItems.size() - 1; i >= 1; --i) {
        const TMyStrings& row = StringDataItems[i];
        int32_t value = -1;
        // A row too short for the order column, or one without an integer there, gets -1.
        if (static_cast<size_t>(orderColumn) >= row.size() || !TryParseInt32(row[orderColumn], value))
            value = -1;
        // Computed in 64 bits, so extreme values and Start cannot overflow. With Start 100 and
        // Count 3, value 101 goes to row 2, while 99 (position 0) and 103 (position 4) are
        // dropped.
        const int64_t position = int64_t{value} - Start + 1;
        if (position >= 1 && position <= static_cast<int64_t>(count))
            rows[static_cast<size_t>(position)] = row;
    }
    return rows;
}

TMyBytesDynArray TSDKUtils::GenerateDataDynArray(const TMyStringsDynArray& StringDataItems,
                                                 const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount,
                                                 uint32_t CodePage)
{
    TMyBytesDynArray records;
    if (StringDataItems.size() < 2) return records;
    // Only the first FieldCount descriptors are used, kept within 0 and the descriptor count.
    const size_t fieldCount =
        static_cast<size_t>(std::clamp<int64_t>(FieldCount, 0, int64_t(FieldDefine.size())));
    const TSDKRAMFieldDynArray fields(FieldDefine.begin(),
                                      FieldDefine.begin() + static_cast<ptrdiff_t>(fieldCount));
    size_t recordSize = 0;
    // The record size is taken from the last descriptor alone. Offset 40 with Size 8 gives 48
    // bytes, and a negative end gives 0.
    if (!fields.empty())
        recordSize =
            static_cast<size_t>(std::max<int64_t>(0, int64_t{fields.back().Offset} + fields.back().Size));

    const TMyIntegers indexes =
        GetFieldLineIndexs(StringDataItems.front(), fields, static_cast<int32_t>(fieldCount));
    records.reserve(StringDataItems.size() - 1);
    for (size_t r = 1; r < StringDataItems.size(); ++r) {
        // Records start zeroed, so a field that no column fills stays all zeros.
        TMyBytes& record = records.emplace_back(recordSize, 0);
        ImportRecordFields(StringDataItems[r], indexes, fields, record.data(), record.size(), CodePage);
    }
    return records;
}

TMyBytesDynArray TSDKUtils::TrimPackage(const TMyBytesDynArray& ImportDatas, int32_t PackageLen,
                                        int32_t SingleDataLen, int32_t MaxCount)
{
    TMyBytesDynArray packages;
    // A non-positive size, or a package smaller than one record, gives no packages.
    if (PackageLen <= 0 || SingleDataLen <= 0 || PackageLen < SingleDataLen) return packages;
    size_t n = ImportDatas.size();
    // A positive MaxCount caps the number of records. A negative MaxCount always satisfies the
    // test and takes none.
    if (MaxCount != 0 && static_cast<int64_t>(n) >= MaxCount) n = static_cast<size_t>(std::max(MaxCount, 0));
    // Records per package, by integer division. With 1000 and 48 that is 20 records, and the
    // remaining 40 bytes of each full package stay zero.
    const size_t per = static_cast<size_t>(PackageLen / SingleDataLen);
    const size_t single = static_cast<size_t>(SingleDataLen);
    for (size_t first = 0; first < n; first += per) {
        const size_t inPackage = std::min(per, n - first);
        TMyBytes& package =
            packages.emplace_back(inPackage == per ? size_t(PackageLen) : inPackage * single, 0);
        for (size_t k = 0; k < inPackage; ++k) {
            const TMyBytes& record = ImportDatas[first + k];
            // Empty records leave their slot zeroed. Shorter records are zero-padded, and longer
            // ones are cut to SingleDataLen.
            if (!record.empty())
                std::memcpy(package.data() + k * single, record.data(), std::min(record.size(), single));
        }
    }
    return packages;
}

}  // namespace scalink
