// The library's calls that take file names, given the tool's UTF-8 names. Each platform uses the
// exports that carry any name: the narrow ones on Linux (the system's names are bytes, handed on
// unchanged), the UTF-16 ones on Windows (its narrow exports take the ANSI code page).
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>
#include <string>

namespace scalink::cli {

// SDK_ExecTask, or SDK_ExecPort when a port is given.
SDK_TASK StartFileTask(uint32_t addr, int32_t procType, int32_t dataType, const std::string& fileName,
                       TSDKOnProgressEvent onProgress, void* userData, std::optional<uint16_t> port);
int32_t MakeDataCache(const std::string& in, const std::string& out, int32_t dataType);
int32_t MakeHttpCache(const std::string& in, const std::string& out, int32_t dataType);
int32_t StreamHttpCache(const std::string& in, TSDKHostStream* stream, int32_t dataType);
int32_t GetOnePlu(uint32_t addr, int32_t number, const std::string& fileName);
int32_t GetGroupPlu(uint32_t addr, const std::string& listFile, const std::string& outFile);
int32_t UpChangePriceLog(uint32_t addr, const std::string& fileName);
SDK_BOOL ExportLabelFile(const std::string& fileName);

}  // namespace scalink::cli
