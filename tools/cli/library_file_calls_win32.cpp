/*
 * Converts each UTF-8 name to UTF-16 through PathOf before calling the library's wide exports.
 * SDK_ExecPortW is used instead of SDK_ExecTaskW when a port is given. Every other wrapper
 * forwards its arguments and returns the library's result. The converted strings are temporaries
 * that last until the call returns.
 */
#include "library_file_calls.h"

#include "utf8_path.h"

namespace scalink::cli {

namespace {
// A "?<code page>" suffix goes along as it is: it is ASCII.
std::u16string Utf16Of(const std::string& utf8) { return PathOf(utf8).u16string(); }
}  // namespace

SDK_TASK StartFileTask(uint32_t addr, int32_t procType, int32_t dataType, const std::string& fileName,
                       TSDKOnProgressEvent onProgress, void* userData, std::optional<uint16_t> port)
{
    // The converted name is held in a local so its buffer stays alive through the start call.
    const std::u16string name = Utf16Of(fileName);
    return port ? SDK_ExecPortW(addr, procType, dataType, name.c_str(), onProgress, userData, *port)
                : SDK_ExecTaskW(addr, procType, dataType, name.c_str(), onProgress, userData);
}

int32_t MakeDataCache(const std::string& in, const std::string& out, int32_t dataType)
{
    return SDK_GetDataCacheW(Utf16Of(in).c_str(), Utf16Of(out).c_str(), dataType);
}

int32_t MakeHttpCache(const std::string& in, const std::string& out, int32_t dataType)
{
    return SDK_GetHttpCacheW(Utf16Of(in).c_str(), Utf16Of(out).c_str(), dataType);
}

int32_t StreamHttpCache(const std::string& in, TSDKHostStream* stream, int32_t dataType)
{
    // Unlike the narrow form, the wide call takes the stream pointer itself.
    return SDK_GetHttpStreamW(Utf16Of(in).c_str(), stream, dataType);
}

int32_t GetOnePlu(uint32_t addr, int32_t number, const std::string& fileName)
{
    return SDK_GetOnePLU(addr, number, Utf16Of(fileName).c_str());
}

int32_t GetGroupPlu(uint32_t addr, const std::string& listFile, const std::string& outFile)
{
    return SDK_GetGroupPLU(addr, Utf16Of(listFile).c_str(), Utf16Of(outFile).c_str());
}

int32_t UpChangePriceLog(uint32_t addr, const std::string& fileName)
{
    return SDK_UpChangePriceLog(addr, Utf16Of(fileName).c_str());
}

SDK_BOOL ExportLabelFile(const std::string& fileName)
{
    return SDK_ExecExportFileName(Utf16Of(fileName).c_str());
}

}  // namespace scalink::cli
