// Line index, line reading and writing, and byte-order-mark detection of import and export files.
#include "items/code_page.h"
#include "items/sdk_utils.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>

namespace scalink {

namespace {

// The stream's bytes without a copy when it is already in memory.
struct TStreamBytes {
    // Owns the bytes only when they had to be read from a non-memory stream; it stays empty
    // otherwise.
    TMyBytes Holder;
    // Points either into the memory stream's own buffer or into Holder. Either way it is valid
    // only while that owner is alive and unchanged.
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

TStreamBytes AllBytes(TStream& stream)
{
    TStreamBytes bytes;
    // A memory stream is used in place, without moving its position. Any other stream is rewound
    // and read to its end, so the position is left at the end.
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        bytes.Data = memory->Memory();
        bytes.Size = memory->Bytes().size();
    } else {
        stream.SetPosition(0);
        bytes.Holder = stream.ReadRest();
        bytes.Data = bytes.Holder.data();
        bytes.Size = bytes.Holder.size();
    }
    return bytes;
}

void AddLine(TSDKLinesInfo& lines, size_t offset, size_t count)
{
    // Lines of zero length are dropped. An empty line, or one made only of CRs, gets no entry.
    if (count > 0) lines.push_back({static_cast<int32_t>(offset), static_cast<int32_t>(count)});
}

void IndexByteLines(const uint8_t* data, size_t size, size_t skip, TSDKLinesInfo& lines)
{
    for (size_t pos = skip; pos < size;) {
        // The line runs to the next LF, or to the end of the data when there is none.
        const auto* lf = static_cast<const uint8_t*>(std::memchr(data + pos, '\n', size - pos));
        const size_t end = lf ? static_cast<size_t>(lf - data) : size;
        size_t crs = 0;
        // Counts every CR inside the line, not only a trailing one. For "ab\r\ncd" this gives
        // {0,2} and then {4,2}: the CR is left out of the count, and the LF is never part of a
        // line.
        for (const uint8_t *p = data + pos, *stop = data + end; p < stop; ++p, ++crs) {
            p = static_cast<const uint8_t*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
            if (!p) break;
        }
        AddLine(lines, pos, end - pos - crs);
        // Steps past the LF. When no LF was found, end equals size and the loop ends.
        pos = end + 1;
    }
}

void IndexWideLines(const uint8_t* data, size_t size, size_t skip, bool bigEndian, TSDKLinesInfo& lines)
{
    size_t start = skip, count = 0;
    for (size_t pos = skip; pos + 1 < size; pos += 2) {
        // Assembles one 16-bit unit from two bytes in the order the code page implies.
        const unsigned unit = bigEndian ? (data[pos] << 8 | data[pos + 1]) : (data[pos + 1] << 8 | data[pos]);
        if (unit == '\n') {
            AddLine(lines, start, count);
            start = pos + 2;
            count = 0;
        } else if (unit != '\r') {
            // Counts bytes, two per unit. CR units are left out of the count, although they still
            // lie inside the span that starts at the line's offset.
            count += 2;
        }
    }
    // Adds the text after the last LF, which is the final line of a file without a closing line
    // end.
    AddLine(lines, start, count);  // a half unit at the very end is ignored
}

}  // namespace

int32_t TSDKUtils::GetFileEncodingType(const std::u16string& FileName)
{
    std::ifstream in(std::filesystem::path(FileName), std::ios::binary);
    uint8_t head[3] = {};
    in.read(reinterpret_cast<char*>(head), 3);
    // gcount is the number of bytes actually read, so a file shorter than 3 bytes is judged only
    // on those bytes. A file that cannot be opened gives 0 bytes and so 0.
    return GetBytesEncodingType(head, static_cast<size_t>(in.gcount()));
}

int32_t TSDKUtils::GetBytesEncodingType(const uint8_t* Data, size_t Size)
{
    // The UTF-8 mark is checked before the 2-byte marks.
    if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF) return kCodePageUTF8;
    if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xFE) return kCodePageUTF16LE;
    if (Size >= 2 && Data[0] == 0xFE && Data[1] == 0xFF) return kCodePageUTF16BE;
    return 0;
}

namespace {

// markOnly: skip the mark only when the bytes start with it.
TSDKLinesInfo IndexLines(TStream* FileStream, int32_t CodePage, bool markOnly)
{
    TSDKLinesInfo lines;
    if (FileStream == nullptr) return lines;
    const TStreamBytes bytes = AllBytes(*FileStream);
    // Offsets are 32-bit; anything past 2 GiB is not indexed.
    const size_t size = std::min<size_t>(bytes.Size, std::numeric_limits<int32_t>::max());
    auto skip = [&](std::initializer_list<uint8_t> mark) -> size_t {
        // In file mode the mark's length is skipped whether or not the bytes start with it, so a
        // file without a mark loses its first unit or bytes.
        if (!markOnly) return mark.size();
        return size >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.Data) ? mark.size() : 0;
    };
    switch (CodePage) {
        case kCodePageUTF16LE:
            IndexWideLines(bytes.Data, size, skip({0xFF, 0xFE}), false, lines);
            break;
        case kCodePageUTF16BE:
            IndexWideLines(bytes.Data, size, skip({0xFE, 0xFF}), true, lines);
            break;
        case kCodePageUTF8:
            IndexByteLines(bytes.Data, size, skip({0xEF, 0xBB, 0xBF}), lines);
            break;
        default:
            // Other code pages have no mark and are indexed from byte 0.
            IndexByteLines(bytes.Data, size, 0, lines);
            break;
    }
    return lines;
}

}  // namespace

TSDKLinesInfo TSDKUtils::GetFileLinesInfo(TStream* FileStream, int32_t CodePage)
{
    return IndexLines(FileStream, CodePage, false);
}

TSDKLinesInfo TSDKUtils::GetTextLinesInfo(TStream* FileStream, int32_t CodePage)
{
    return IndexLines(FileStream, CodePage, true);
}

std::span<const uint8_t> TSDKUtils::LineBytes(const TMemoryStream& Stream, const TSDKLineInfo& LineInfo)
{
    const int64_t size = Stream.Size();
    // Negative offsets, empty lines and offsets at or past the end all give an empty span. A count
    // that runs past the end is shortened to what the stream holds.
    if (LineInfo.Offset < 0 || LineInfo.Count <= 0 || LineInfo.Offset >= size) return {};
    return {Stream.Memory() + LineInfo.Offset,
            static_cast<size_t>(std::min<int64_t>(LineInfo.Count, size - LineInfo.Offset))};
}

std::u16string TSDKUtils::ReadLineFromFileStream(TStream* FileStream, const TSDKLineInfo& LineInfo,
                                                 int32_t CodePage)
{
    // A memory stream is decoded straight from its buffer, without copying and without moving its
    // position.
    if (auto* memory = dynamic_cast<TMemoryStream*>(FileStream)) {
        const std::span<const uint8_t> bytes = LineBytes(*memory, LineInfo);
        return DecodeText(bytes.data(), bytes.size(), CodePage);
    }
    if (FileStream == nullptr || LineInfo.Offset < 0 || LineInfo.Count <= 0) return {};
    const int64_t size = FileStream->Size();
    if (LineInfo.Offset >= size) return {};
    // Cuts the count to the bytes the stream holds after the offset.
    const auto count = static_cast<size_t>(std::min<int64_t>(LineInfo.Count, size - LineInfo.Offset));
    TMyBytes buffer(count);
    FileStream->SetPosition(LineInfo.Offset);
    // Shrinks the buffer to the bytes actually read, so a short read decodes only real data.
    buffer.resize(static_cast<size_t>(FileStream->Read(buffer.data(), static_cast<int64_t>(count))));
    return DecodeText(buffer, CodePage);
}

void TSDKUtils::WriteLineToFileStream(TStream* FileStream, const std::u16string& Value, int32_t CodePage)
{
    if (FileStream == nullptr) return;
    TMyBytes bytes;
    // The reserve is exact for single-byte encodings; wider encodings let the vector grow.
    bytes.reserve(Value.size() + 2);
    EncodeTextAppend(Value, CodePage, bytes);
    // CR LF is encoded in the same code page as the value, so UTF-16 gets 4 bytes of line end.
    EncodeTextAppend(u"\r\n", CodePage, bytes);
    FileStream->WriteBytes(bytes);
}

}  // namespace scalink
