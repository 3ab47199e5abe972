// Import and export text files: line index, line reading and writing, header matching, and the
// whole-table pipeline (rows -> ordered rows -> device records -> packages).
#pragma once

#include "items/sys_data.h"
#include "support/my_types.h"
#include "support/stream.h"

#include <cstdint>
#include <span>
#include <string>

namespace scalink {

class TSDKUtils {
public:
    // 65001, 1200 or 1201 for a file starting with that byte-order mark; 0 otherwise or when unreadable.
    static int32_t GetFileEncodingType(const std::u16string& FileName);
    // The same check on bytes already read.
    static int32_t GetBytesEncodingType(const uint8_t* Data, size_t Size);

    // Offsets and byte counts of the non-empty lines. 1200/1201 walk 2-byte units after skipping 2 bytes,
    // 65001 walks bytes after skipping 3, anything else walks bytes from 0; the skip happens whether or
    // not the mark is there. CR units are not counted. A null stream has no lines.
    static TSDKLinesInfo GetFileLinesInfo(TStream* FileStream, int32_t CodePage);
    // The same lines, but the byte-order mark of 1200, 1201 or 65001 is skipped only when it is there,
    // so a file without one keeps its first character.
    static TSDKLinesInfo GetTextLinesInfo(TStream* FileStream, int32_t CodePage);
    static std::u16string ReadLineFromFileStream(TStream* FileStream, const TSDKLineInfo& LineInfo,
                                                 int32_t CodePage);
    // The undecoded bytes of a line of a stream in memory, cut to the stream; empty outside it.
    static std::span<const uint8_t> LineBytes(const TMemoryStream& Stream, const TSDKLineInfo& LineInfo);
    // Value + CR LF, encoded, written at the stream's position.
    static void WriteLineToFileStream(TStream* FileStream, const std::u16string& Value, int32_t CodePage);

    // Empty text: no parts; otherwise one part more than there are separators.
    static TMyStrings SplitString(const std::u16string& Text, const std::u16string& Separator);

    // Per header column: index of the first of the first FieldCount descriptors with that ImportName
    // (letters A-Z compared without case, nothing trimmed), or -1.
    static TMyIntegers GetFieldLineIndexs(const std::u16string& FieldsLine,
                                          const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount);
    static TMyIntegers GetFieldLineIndexs(const TMyStrings& FieldsLine,
                                          const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount);
    // Column of row 0 named FieldName (same comparison), or -1.
    static int32_t GetFieldIndex(const TMyStringsDynArray& StringDataItems, const std::u16string& FieldName);

    // The whole file as rows of TAB-separated values; row 0 is the header. FileCodePage -1 reads UTF-8
    // from byte 0. Lines end at CR or CR LF; with LineFeedEndsLine at a lone LF as well (otherwise it
    // stays inside the line).
    static TMyStringsDynArray GetImportStringsDynArray(TStream* FileStream, int32_t FileCodePage,
                                                       bool LineFeedEndsLine = false);
    // Header + Count rows, placed by the number in column OrderField (position v - Start + 1) or in file
    // order when OrderField names no column.
    static TMyStringsDynArray FullStringDataItems(const TMyStringsDynArray& StringDataItems,
                                                  const std::u16string& OrderField, int32_t Start,
                                                  int32_t Count);
    // One zeroed record per data row (size: Offset + Size of the last descriptor) filled by the codecs.
    static TMyBytesDynArray GenerateDataDynArray(const TMyStringsDynArray& StringDataItems,
                                                 const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount,
                                                 uint32_t CodePage);
    // Records packed PackageLen div SingleDataLen to a package; the last, partial package is cut to its
    // records. MaxCount (when not 0) limits the number of records taken.
    static TMyBytesDynArray TrimPackage(const TMyBytesDynArray& ImportDatas, int32_t PackageLen,
                                        int32_t SingleDataLen, int32_t MaxCount);
};

}  // namespace scalink
