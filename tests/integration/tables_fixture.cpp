/*
 * Helpers for the table tests, all aimed at scale 0. An import file is written into dir_ and its
 * name is passed to RunTask. Export lines, received frames and stored records are then read back
 * for comparison.
 */
#include "integration/tables_fixture.h"

#include "support/temp_dir.h"

namespace scalink::test {

void TablesTest::UseSixDigitScale()
{
    // The identity is copied, edited and written back; fields not set here keep the values read
    // here.
    sim::TSimIdentity identity = scales_[0].Identity();
    identity.BoardType = 1;
    identity.Version = 0x1400;
    scales_[0].SetIdentity(identity);
}

std::u16string TablesTest::ImportFile(const std::string& name, const TTextRow& header,
                                      const std::vector<TTextRow>& rows)
{
    WriteFileBytes(dir_ / name, TabFile(header, rows, /*withBom=*/true));
    return U16(dir_ / name);
}

std::vector<std::string> TablesTest::ExportLines(const std::string& name) const
{
    std::string bytes = ReadFileBytes(dir_ / name);
    // The mark is dropped only as a prefix, because rfind at position 0 tests just the start.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::vector<std::string> lines;
    // Splits on CRLF only, and a final CRLF adds no empty line: "a\r\nb\r\n" gives {"a", "b"}, and
    // an empty file gives no lines.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<TTriple> TablesTest::RunTask(int32_t ProcType, int32_t DataType, const std::u16string& FileName)
{
    TTaskProbe probe;
    return Triples(Run(probe, ProcType, DataType, FileName));
}

std::vector<TFrame> TablesTest::Received(uint16_t Cmd) const
{
    std::vector<TFrame> frames;
    for (const auto& frame : scales_[0].Received()) {
        const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
        if (head.CMD == Cmd) frames.push_back({head, TSttpProtocol::GetData(frame.Frame)});
    }
    return frames;
}

std::vector<TMyBytes> TablesTest::Stored(int32_t Kind) const
{
    std::vector<TMyBytes> records;
    for (const auto& entry : scales_[0].Store().Records(Kind)) records.push_back(entry.second);
    return records;
}

TMyBytes Text(const std::string& text, size_t padTo)
{
    TMyBytes bytes(text.begin(), text.end());
    // Pads but never truncates: Text("abcd", 2) keeps all 4 bytes.
    if (bytes.size() < padTo) bytes.resize(padTo, 0);
    return bytes;
}

TTriple Last(const std::vector<TTriple>& reports)
{
    // An empty list gives code 99999, so a task that reported nothing never equals a success
    // triple with code 0.
    return reports.empty() ? TTriple{99999, 0, 0} : reports.back();
}

}  // namespace scalink::test
