// The task engine: one task is one job against one device, run on a thread of its own. The object
// frees itself when its thread body has ended.
#pragma once

#include "items/task_context.h"
#include "sdk/library_state.h"
#include "support/my_lock.h"
#include "support/my_types.h"

#include <scalink/scalink.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scalink {

class TMyEvent;

// The arguments a task is created with, besides the device's identity answer.
struct TSDKTaskArgs {
    std::u16string Addr;
    uint16_t Port = 0;
    TSDKProcType ProcType = ptDown;
    int32_t DataType = 0;
    std::u16string FileName;  // may carry "?code page"
    TSDKOnProgressEvent OnProgress = nullptr;
    void* UserData = nullptr;
    int32_t ALFCode = 0;
    std::u16string InFileName;
};

class TSDKCustomProtocol : public TSDKTaskContext {
public:
    virtual ~TSDKCustomProtocol();
    TSDKCustomProtocol(const TSDKCustomProtocol&) = delete;
    TSDKCustomProtocol& operator=(const TSDKCustomProtocol&) = delete;

    // ---- class-level operations ----

    // Identifies the device, then creates and starts the task. Returns the task's handle, or -1
    // when no device answered (OnProgress then got (264, 0, 0) on the calling thread). Blocks for
    // the identity request.
    static SDK_TASK ExecTask(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType,
                             TSDKProcType ProcType, int32_t DataType, const std::u16string& FileName,
                             TSDKOnProgressEvent OnProgress, void* UserData);
    static SDK_TASK ExecTaskOnePLU(const std::u16string& Addr, TSDKProtocolType ProtocolType,
                                   TSDKProcType ProcType, int32_t DataType,
                                   const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                                   void* UserData, int32_t ALFCode);
    static SDK_TASK ExecTaskGroupPLU(const std::u16string& Addr, TSDKProtocolType ProtocolType,
                                     TSDKProcType ProcType, int32_t DataType,
                                     const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                                     void* UserData, const std::u16string& InFileName);
    static SDK_TASK ExecTaskDeletePLU(const std::u16string& Addr, TSDKProtocolType ProtocolType,
                                      TSDKProcType ProcType, int32_t DataType,
                                      const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                                      void* UserData, int32_t ALFCode);

    static TSDKDeviceRawData GetDeviceRawData(const std::u16string& Addr, uint16_t Port,
                                              TSDKProtocolType ProtocolType);
    // The task class for a protocol from the protocol-class list: TSDKSttpProtocol for ptSttp,
    // none otherwise (and none while the library is not initialised).
    static std::optional<TSDKProtocolClass> GetProtocolClass(TSDKProtocolType ProtocolType);

    // ---- object operations ----

    const TSKDExecParams& ExecParams() const override { return FExecParams; }
    TMyLock& Lock() override { return FLock; }
    bool DelFileStream() const { return FDelFileStream; }
    void SetDelFileStream(bool Value) override { FDelFileStream = Value; }

    // Event is signalled when this object is destroyed.
    void RegisterDestroyEvent(std::shared_ptr<TMyEvent> Event);

    // Reports a code, unless the task has been asked to terminate. Exceptions of the callback are
    // swallowed.
    void DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total) override;
    // Judges an answer that is not the expected one and reports exactly one code for it, also
    // while the task is terminating.
    void DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total) override;
    // Reports (ErrorCode, 0, 0), also while terminating, then asks the task to terminate.
    void DoError(uint32_t ErrorCode);

    void Terminate() { FTerminated.store(true, std::memory_order_relaxed); }
    // The task whose thread is calling (a host callback runs there), or null on any other thread.
    static const TSDKCustomProtocol* CallingTask();
    bool Terminated() const override { return FTerminated.load(std::memory_order_relaxed); }

    // The code DoCommonProgress reports for an answer.
    static uint32_t CommonProgressCode(const TMyBytes& Data);

protected:
    // Zeroes the parameters, copies the arguments in (splitting "?code page" off the file name)
    // and enters the object in the running-task list. The thread starts with Start().
    TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData, const std::u16string& Addr,
                       uint16_t Port, TSDKProcType ProcType, int32_t DataType,
                       const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                       void* UserData);
    TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData, const std::u16string& Addr,
                       uint16_t Port, TSDKProcType ProcType, int32_t DataType,
                       const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                       void* UserData, int32_t ALFCode);
    TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData, const std::u16string& Addr,
                       uint16_t Port, TSDKProcType ProcType, int32_t DataType,
                       const std::u16string& FileName, TSDKOnProgressEvent OnProgress,
                       void* UserData, const std::u16string& InFileName);

    // The thread body: prepares the task's file. Subclasses run their transfer after it.
    virtual void Execute();

private:
    static SDK_TASK StartTask(const std::u16string& Addr, uint16_t Port,
                              TSDKProtocolType ProtocolType, TSDKTaskArgs Args);
    // Starts the thread; false when it could not be started (the object is then already freed).
    bool Start();
    void Run();
    void PrepareDownloadFile();
    void PrepareExportFile();

    TSKDExecParams FExecParams;
    TMyLock FLock;
    bool FDelFileStream = false;
    std::atomic<bool> FTerminated{false};
    std::mutex FEventListLock;
    std::vector<std::shared_ptr<TMyEvent>> FEventList;
    std::mutex FStartLock;  // held by Start() until FThread is stored
    std::thread FThread;
};

// Splits "name?code page" as the task engine does: the part before the first "?" is the name, the
// part after it read as a decimal number (0 if it is not one) the code page.
void SplitFileNameCodePage(const std::u16string& Text, std::u16string& FileName,
                           int32_t& FileCodePage);

}  // namespace scalink
