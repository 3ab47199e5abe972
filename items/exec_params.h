// The parameters of one task, filled when the task is created and read by its item.
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <string>

namespace scalink {

class TStream;

struct TSKDExecParams {
    std::u16string Addr;        // device address as dotted text
    uint16_t Port = 0;          // the port from which the device answered the identity request
    TSDKProcType ProcType = ptDown;
    int32_t DataType = 0;
    std::u16string FileName;    // without the "?code page" suffix
    int32_t FileCodePage = 0;   // 0 = not given
    TSDKOnProgressEvent OnProgress = nullptr;
    void* UserData = nullptr;
    // The import file loaded into memory (ptDown) or the open export file (ptUp); owned by the
    // task, null otherwise. Copies of these parameters never own it.
    TStream* FileStream = nullptr;
    TSDKDeviceRawData DeviceRawData{};
    bool OutputDebug = false;
    int32_t ALFCode = 0;        // PLU number of the one-PLU and delete-PLU tasks
    std::u16string InFileName;  // second file of the group-PLU task
};

}  // namespace scalink
