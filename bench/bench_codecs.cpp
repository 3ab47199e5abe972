// The hot paths of a large PLU download: indexing the lines of the import file, and turning one split
// import line into a 512-byte device record.
#include "items/code_page.h"
#include "items/sdk_utils.h"
#include "items/sys_data.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace scalink {
namespace {

// A PLU-like layout of 71 fields filling 512 bytes: texts in the device code page, packed decimals,
// big-endian integers and a reserve.
TSDKRAMFieldDynArray PluLikeFields()
{
    TSDKRAMFieldDynArray fields;
    int32_t offset = 0;
    auto add = [&](std::u16string name, TSDKImportFun in, TSDKExportFun out, int32_t size) {
        fields.push_back(SetFieldInfo(name, in, out, offset, size));
        offset += size;
    };
    add(u"LFCode", TMySysData::SetBIN, TMySysData::GetBIN, 4);
    add(u"Code", TMySysData::SetASC, TMySysData::GetASC, 10);
    for (int i = 1; i <= 3; ++i)
        add(u"Name" + std::u16string(1, char16_t(u'0' + i)), TMySysData::SetASC, TMySysData::GetASC, 40);
    add(u"Ingredient", TMySysData::SetText, TMySysData::GetText, 100);
    for (int i = 0; i < 20; ++i)
        add(u"Bcd" + std::u16string(1, char16_t(u'A' + i)), TMySysData::SetBCD, TMySysData::GetBCD, 3);
    for (int size : {4, 2, 1})
        for (int i = 0; i < 15; ++i)
            add(u"Bin" + std::u16string(1, char16_t(u'0' + size)) + std::u16string(1, char16_t(u'A' + i)),
                TMySysData::SetBIN, TMySysData::GetBIN, size);
    add(u"Reserve", nullptr, nullptr, 512 - offset);
    return fields;
}

TMyStrings HeaderOf(const TSDKRAMFieldDynArray& fields)
{
    TMyStrings header;
    for (const auto& f : fields)
        if (f.ImportFun) header.push_back(f.ImportName);
    return header;
}

// One import line's values for the layout, varied by the record number.
TMyStrings ValuesFor(const TSDKRAMFieldDynArray& fields, int record)
{
    const std::u16string number = [&] {
        std::string s = std::to_string(100000 + record);
        return std::u16string(s.begin(), s.end());
    }();
    TMyStrings values;
    for (const auto& f : fields) {
        if (!f.ImportFun) continue;
        if (f.ImportFun == TMySysData::SetASC)
            values.push_back(f.Size > 10 ? u"红富士苹果 特级 " + number : number);
        else if (f.ImportFun == TMySysData::SetText)
            values.push_back(u"配料 鲜苹果 保质期 30 天 " + number);
        else if (f.ImportFun == TMySysData::SetBCD)
            values.push_back(number);
        else
            values.push_back(f.Size == 1 ? u"7" : number);
    }
    return values;
}

std::u16string JoinTabs(const TMyStrings& parts)
{
    std::u16string line;
    for (size_t i = 0; i < parts.size(); ++i) line += (i ? u"\t" : u"") + parts[i];
    return line;
}

// 20000 PLU lines after a header, about 10 MB, in the code page's encoding with its mark.
TMemoryStream& PluFile(int32_t codePage)
{
    static std::map<int32_t, TMemoryStream> files;
    TMemoryStream& file = files[codePage];
    if (file.Size() == 0) {
        const auto fields = PluLikeFields();
        const TMyBytes mark = codePage == 1200 ? TMyBytes{0xFF, 0xFE} : TMyBytes{0xEF, 0xBB, 0xBF};
        file.WriteBytes(mark);
        TSDKUtils::WriteLineToFileStream(&file, JoinTabs(HeaderOf(fields)), codePage);
        for (int r = 0; r < 20000; ++r)
            TSDKUtils::WriteLineToFileStream(&file, JoinTabs(ValuesFor(fields, r)), codePage);
    }
    return file;
}

void BM_GetFileLinesInfo(benchmark::State& state)
{
    const auto codePage = static_cast<int32_t>(state.range(0));
    TMemoryStream& file = PluFile(codePage);
    size_t lines = 0;
    for (auto _ : state) {
        const TSDKLinesInfo info = TSDKUtils::GetFileLinesInfo(&file, codePage);
        lines = info.size();
        benchmark::DoNotOptimize(info.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["MB"] = static_cast<double>(file.Size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * file.Size());
}
BENCHMARK(BM_GetFileLinesInfo)->Arg(65001)->Arg(1200)->Unit(benchmark::kMillisecond);

// Split line -> zeroed 512-byte record -> every field's codec (names in code page 936).
void BM_EncodeRecordFromLine(benchmark::State& state)
{
    const auto fields = PluLikeFields();
    const TMyIntegers indexes =
        TSDKUtils::GetFieldLineIndexs(HeaderOf(fields), fields, static_cast<int32_t>(fields.size()));
    const std::u16string line = JoinTabs(ValuesFor(fields, 42));
    for (auto _ : state) {
        const TMyStrings values = TSDKUtils::SplitString(line, u"\t");
        TMyBytes record(512, 0);
        ImportRecordFields(values, indexes, fields, record.data(), record.size(), 936);
        benchmark::DoNotOptimize(record.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeRecordFromLine);

// The whole per-record download step: read the indexed line from the loaded file, split, encode.
void BM_ReadSplitEncodeRecord(benchmark::State& state)
{
    const auto fields = PluLikeFields();
    TMemoryStream& file = PluFile(65001);
    const TSDKLinesInfo lines = TSDKUtils::GetFileLinesInfo(&file, 65001);
    const TMyIntegers indexes =
        TSDKUtils::GetFieldLineIndexs(TSDKUtils::ReadLineFromFileStream(&file, lines[0], 65001), fields,
                                      static_cast<int32_t>(fields.size()));
    size_t next = 1;
    for (auto _ : state) {
        const TMyStrings values =
            TSDKUtils::SplitString(TSDKUtils::ReadLineFromFileStream(&file, lines[next], 65001), u"\t");
        TMyBytes record(512, 0);
        ImportRecordFields(values, indexes, fields, record.data(), record.size(), 936);
        benchmark::DoNotOptimize(record.data());
        if (++next == lines.size()) next = 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadSplitEncodeRecord);

// Text fields alone, to see the converter cost: a 936 name, the same in UTF-8, and an ASCII code.
void BM_SetAsc(benchmark::State& state)
{
    const auto codePage = static_cast<int32_t>(state.range(0));
    const std::u16string value = state.range(1) ? u"红富士苹果 特级 产地山东烟台" : u"PLU100042";
    uint8_t field[40] = {};
    for (auto _ : state) {
        TMySysData::SetASC(value, field, sizeof field, static_cast<uint32_t>(codePage));
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(BM_SetAsc)->Args({936, 1})->Args({936, 0})->Args({65001, 1})->Args({1252, 0});

}  // namespace
}  // namespace scalink
