#include "httpcache/cache_input.h"

#include "items/code_page.h"
#include "items/exec_params.h"
#include "items/sdk_utils.h"
#include "support/stream.h"

#include <filesystem>

namespace scalink {

THttpCacheText LoadHttpCacheFile(const std::u16string& FileName, TMemoryStream& Stream)
{
    // A folder opens like a file here and reads as empty: it is no input at all.
    if (std::filesystem::is_directory(std::filesystem::path(FileName))) {
        throw EStreamError("not a file: " + std::filesystem::path(FileName).string());
    }
    THttpCacheText text;
    text.FileCodePage = TSDKUtils::GetFileEncodingType(FileName);
    Stream.LoadFromFile(std::filesystem::path(FileName));
    text.LineCodePage = text.FileCodePage;
    text.TextCodePage = text.FileCodePage;
    // Code page 0 means the locale's charset; when that is UTF-8, say so, and the rows take the
    // UTF-8 path that splits them before decoding.
    if (text.FileCodePage == kCodePageSystem && SystemCodePage() == kCodePageUTF8)
        text.TextCodePage = kCodePageUTF8;
    return text;
}

THttpCacheText HttpCacheStreamText()
{
    THttpCacheText text;
    text.FileCodePage = kCodePageUTF8;
    text.LineCodePage = kCodePageSystem;  // walks bytes from the first, skipping nothing
    text.TextCodePage = kCodePageUTF8;
    return text;
}

THttpCacheText OpenHttpCacheFile(const std::u16string& FileName, std::unique_ptr<TMemoryStream>& Owned,
                                 TSKDExecParams& Params)
{
    Owned = std::make_unique<TMemoryStream>();
    const THttpCacheText text = LoadHttpCacheFile(FileName, *Owned);
    Params.ProcType = ptStream;
    Params.FileCodePage = text.FileCodePage;
    Params.InFileName = FileName;
    Params.FileStream = Owned.get();
    return text;
}

THttpCacheText OpenHttpCacheStream(TMemoryStream* Stream, TSKDExecParams& Params)
{
    const THttpCacheText text = HttpCacheStreamText();
    Params.ProcType = ptStream;
    Params.FileCodePage = text.FileCodePage;
    Params.FileStream = Stream;
    return text;
}

}  // namespace scalink
