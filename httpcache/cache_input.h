// How the HTTP cache items read their input: a file whose byte-order mark names its encoding (no
// mark: the system's 8-bit code page), or a host's text handed in as a memory stream of UTF-8
// without a mark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;
struct TSKDExecParams;

struct THttpCacheText {
    // 65001, 1200 or 1201 for a file with that mark, 0 for a file without; 65001 for a stream.
    int32_t FileCodePage = 0;
    // The code page by which the lines are walked, which decides the bytes skipped as a mark.
    int32_t LineCodePage = 0;
    // The code page in which the lines are decoded.
    int32_t TextCodePage = 0;
};

// Loads the file into Stream (EStreamError when it cannot be read) and tells how to read it.
THttpCacheText LoadHttpCacheFile(const std::u16string& FileName, TMemoryStream& Stream);

// A stream handed in: UTF-8 lines from its very first byte, so that its first column name is not
// taken for a mark.
THttpCacheText HttpCacheStreamText();

// The two forms of a cache item's input, with its parameters filled in (ProcType ptStream, the file
// code page, FileStream, and InFileName for a file). The file form loads the file into a stream that
// Owned then holds.
THttpCacheText OpenHttpCacheFile(const std::u16string& FileName, std::unique_ptr<TMemoryStream>& Owned,
                                 TSKDExecParams& Params);
THttpCacheText OpenHttpCacheStream(TMemoryStream* Stream, TSKDExecParams& Params);

}  // namespace scalink
