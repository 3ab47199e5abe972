/*
 * Hands the tool's UTF-8 names to the library's narrow exports unchanged. SDK_ExecPortA is used
 * instead of SDK_ExecTaskA when a port is given. Every other wrapper passes its arguments straight
 * through and returns the library's result. Only the export call converts its name, through
 * PathOf, to UTF-16.
 */
#include "library_file_calls.h"

#include "utf8_path.h"

namespace scalink::cli {

SDK_TASK StartFileTask(uint32_t addr, int32_t procType, int32_t dataType, const std::string& fileName,
                       TSDKOnProgressEvent onProgress, void* userData, std::optional<uint16_t> port)
{
    return port ? SDK_ExecPortA(addr, procType, dataType, fileName.c_str(), onProgress, userData, *port)
                : SDK_ExecTaskA(addr, procType, dataType, fileName.c_str(), onProgress, userData);
}

int32_t MakeDataCache(const std::string& in, const std::string& out, int32_t dataType)
{
    return SDK_GetDataCache(in.c_str(), out.c_str(), dataType);
}

int32_t MakeHttpCache(const std::string& in, const std::string& out, int32_t dataType)
{
    return SDK_GetHttpCache(in.c_str(), out.c_str(), dataType);
}

int32_t StreamHttpCache(const std::string& in, TSDKHostStream* stream, int32_t dataType)
{
    // SDK_GetHttpStream takes the address of a stream pointer, so the pointer is held in a local
    // whose address can be passed.
    TSDKHostStream* const pointer = stream;
    return SDK_GetHttpStream(in.c_str(), &pointer, dataType);
}

int32_t GetOnePlu(uint32_t addr, int32_t number, const std::string& fileName)
{
    return SDK_GetOnePLUA(addr, number, fileName.c_str());
}

int32_t GetGroupPlu(uint32_t addr, const std::string& listFile, const std::string& outFile)
{
    return SDK_GetGroupPLUA(addr, listFile.c_str(), outFile.c_str());
}

int32_t UpChangePriceLog(uint32_t addr, const std::string& fileName)
{
    return SDK_UpChangePriceLogA(addr, fileName.c_str());
}

// The one call without a narrow form.
SDK_BOOL ExportLabelFile(const std::string& fileName)
{
    // The name goes through PathOf to UTF-16, as the Windows build does.
    return SDK_ExecExportFileName(PathOf(fileName).u16string().c_str());
}

}  // namespace scalink::cli
