// The task exports. Each converts its arguments and hands over to the task engine; nothing is
// thrown across the C boundary.
#include "sdk/custom_protocol.h"
#include "sdk/export_args.h"
#include "sdk/library_state.h"
#include "sdk/task_list.h"
#include "support/ip_address.h"

#include <scalink/scalink.h>

#include <cstring>
#include <string>

namespace scalink {
namespace {

// The port of SDK_ExecTask and its A and W forms; the Port exports take it from the caller
// instead.
constexpr uint16_t kDefaultSttpPort = 7001;

// Shared body of the ExecTask and ExecPort exports: normalises the data type and process type,
// turns the numeric address into text and starts a task through the engine, returning its handle.
SDK_TASK RunExecTask(uint32_t Addr, uint16_t Port, int32_t ProcType, int32_t DataType,
                     const std::u16string& FileName, TSDKOnProgressEvent OnProgress, void* UserData)
{
    try {
        if (DataType == SDK_DT_PLU_ALIAS) DataType = SDK_DT_PLU;
        // Only the low byte of ProcType is kept, so 0x0102 reaches the engine as 0x02; the
        // protocol type is passed as ptNone.
        return TSDKCustomProtocol::ExecTask(AddrToText(Addr), Port, ptNone,
                                            static_cast<TSDKProcType>(ProcType & 0xFF), DataType,
                                            FileName, OnProgress, UserData);
    } catch (...) {
        // Any exception from normalising or starting the task is returned as SDK_NO_TASK.
        return SDK_NO_TASK;
    }
}

}  // namespace
}  // namespace scalink

using namespace scalink;

extern "C" {

SDK_API SDK_TASK SDK_CALL SDK_ExecTask(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                       const char16_t* FileName, TSDKOnProgressEvent OnProgress,
                                       void* UserData)
{
    // A null FileName becomes empty text here, before the shared body runs.
    return RunExecTask(Addr, kDefaultSttpPort, ProcType, DataType, WideArg(FileName), OnProgress,
                       UserData);
}

SDK_API SDK_TASK SDK_CALL SDK_ExecTaskW(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char16_t* FileName, TSDKOnProgressEvent OnProgress,
                                        void* UserData)
{
    return SDK_ExecTask(Addr, ProcType, DataType, FileName, OnProgress, UserData);
}

SDK_API SDK_TASK SDK_CALL SDK_ExecTaskA(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char* FileName, TSDKOnProgressEvent OnProgress,
                                        void* UserData)
{
    try {
        // Decoded in the process locale's character set and held in name for the whole call, since
        // only its c_str pointer is passed on.
        const std::u16string name = AnsiArg(FileName);
        return SDK_ExecTask(Addr, ProcType, DataType, name.c_str(), OnProgress, UserData);
    } catch (...) {
        return SDK_NO_TASK;
    }
}

SDK_API SDK_TASK SDK_CALL SDK_ExecPort(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                       const char16_t* FileName, TSDKOnProgressEvent OnProgress,
                                       void* UserData, int32_t Port)
{
    // Only the low 16 bits of Port are used: 65537 (0x10001) becomes port 1, and -1 becomes 65535.
    return RunExecTask(Addr, static_cast<uint16_t>(Port & 0xFFFF), ProcType, DataType,
                       WideArg(FileName), OnProgress, UserData);
}

SDK_API SDK_TASK SDK_CALL SDK_ExecPortW(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char16_t* FileName, TSDKOnProgressEvent OnProgress,
                                        void* UserData, int32_t Port)
{
    return SDK_ExecPort(Addr, ProcType, DataType, FileName, OnProgress, UserData, Port);
}

SDK_API SDK_TASK SDK_CALL SDK_ExecPortA(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char* FileName, TSDKOnProgressEvent OnProgress,
                                        void* UserData, int32_t Port)
{
    try {
        const std::u16string name = AnsiArg(FileName);
        return SDK_ExecPort(Addr, ProcType, DataType, name.c_str(), OnProgress, UserData, Port);
    } catch (...) {
        return SDK_NO_TASK;
    }
}

SDK_API void SDK_CALL SDK_StopTask(SDK_TASK Task)
{
    try {
        // The export has no result, so an exception is dropped; a Task of 0 stops every listed
        // task.
        running_tasks::StopTask(Task);
    } catch (...) {
    }
}

SDK_API void SDK_CALL SDK_WaitForTask(SDK_TASK Task)
{
    try {
        // An unknown handle, or a call from that task's own callback, returns without waiting.
        running_tasks::WaitForTask(Task);
    } catch (...) {
    }
}

// One process-wide value, the last stored by any thread; an atomic load cannot throw, hence no try
// block.
SDK_API int32_t SDK_CALL SDK_GetLastTaskError(void) { return LastTaskError(); }

}  // extern "C"
