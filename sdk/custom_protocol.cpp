/*
 * Starts and runs one scale task per call. StartTask looks the device up, finds the protocol class
 * registered for its protocol type, has that class create the task object and starts a thread on
 * Run. The task object owns itself: Run deletes it once Execute returns, and the destructor closes
 * the file stream, removes the file when FDelFileStream is set, unregisters the task and signals
 * every registered destroy event. The base Execute prepares the file for downloads and uploads.
 * Every host callback goes through CallProgress, so an exception in it cannot end a task.
 */
#include "sdk/custom_protocol.h"

#include "items/sdk_utils.h"
#include "items/sys_data.h"
#include "protocol/icmp_echo.h"
#include "protocol/sttp_discovery.h"
#include "sdk/device_lookup.h"
#include "protocol/sttp_frame.h"
#include "sdk/task_list.h"
#include "support/my_event.h"
#include "support/stream.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace scalink {

namespace {

// The wait for the diagnostic echo sent when no device is found.
constexpr int kIcmpEchoTimeOutMs = 500;

// Data types whose download needs no import file.
bool DownloadWithoutFile(int32_t DataType) { return DataType == 13 || DataType == 30; }

// Data types whose export file keeps the code page given with the file name.
bool ExportKeepsCodePage(int32_t DataType)
{
    // Every data type not listed here is switched to code page 65001 by PrepareExportFile.
    switch (DataType) {
    case 27:
    case 12288:
    case 12289:
    case 12291:
    case 12292: return true;
    default: return false;
    }
}

// Data types whose export file is the scale's own file, byte for byte: it gets no byte-order mark,
// whatever code page the file name gives.
bool ExportIsScaleFile(int32_t DataType)
{
    // Types 27 and 12289 are also in ExportKeepsCodePage: they keep their code page for the items,
    // yet their file still gets no mark.
    switch (DataType) {
    case 19:
    case 25:
    case 27:
    case 12289: return true;
    default: return false;
    }
}

void CallProgress(TSDKOnProgressEvent OnProgress, uint32_t Code, uint32_t Index, uint32_t Total,
                  void* UserData)
{
    try {
        OnProgress(Code, Index, Total, UserData);
    } catch (...) {
        // The host's callback must not end the task.
    }
}

// Converting a name can throw, so every caller wraps this call in a try block.
std::filesystem::path ToPath(const std::u16string& Name) { return std::filesystem::path(Name); }

// Set by Run on the task's own thread, so CallingTask tells code running inside a task which task
// that is; null on every other thread.
thread_local const TSDKCustomProtocol* tCallingTask = nullptr;

}  // namespace

// The text after the first '?' up to the next one is the code page. For example, "out.csv?1200"
// gives "out.csv" and 1200, "a.txt?936?x" gives 936, and "out.csv?abc" keeps 0. Text after a
// second '?' is dropped.
void SplitFileNameCodePage(const std::u16string& Text, std::u16string& FileName,
                           int32_t& FileCodePage)
{
    FileCodePage = 0;
    const size_t first = Text.find(u'?');
    if (first == std::u16string::npos) {
        FileName = Text;
        return;
    }
    FileName = Text.substr(0, first);
    const size_t second = Text.find(u'?', first + 1);
    // With no second '?' the code page runs to the end of the text; otherwise it is the characters
    // between the two marks.
    const size_t length = second == std::u16string::npos ? std::u16string::npos : second - first - 1;
    int32_t value = 0;
    if (TryParseInt32(std::u16string_view(Text).substr(first + 1, length), value)) {
        FileCodePage = value;
    }
}

// ---- class-level operations ----

SDK_TASK TSDKCustomProtocol::StartTask(const std::u16string& Addr, uint16_t Port,
                                       TSDKProtocolType ProtocolType, TSDKTaskArgs Args)
{
    const TSDKDeviceRawData raw = GetDeviceRawData(Addr, Port, ProtocolType);
    if (raw.ProtocolType == ptNone) {
        // Only a diagnostic for the network trace; its outcome does not matter.
        try {
            SendIcmpEcho(Addr, kIcmpEchoTimeOutMs);
        } catch (...) {
        }
        // The host hears of the missing device even if no task is started afterwards; the index
        // and total are 0.
        if (Args.OnProgress) CallProgress(Args.OnProgress, SDK_ERR_NO_DEVICE, 0, 0, Args.UserData);
    }
    const std::optional<TSDKProtocolClass> cls = GetProtocolClass(raw.ProtocolType);
    if (!cls || !cls->CreateTask) return SDK_NO_TASK;

    // Threads of finished tasks are joined before another thread is added.
    task_threads::Reap();
    Args.Addr = Addr;
    // The port the device was found on replaces the caller's, which only served the look-up
    // (ExecTaskOnePLU passes 0).
    Args.Port = static_cast<uint16_t>(raw.PeerPort);
    TSDKCustomProtocol* task = nullptr;
    try {
        // A class whose CreateTask throws starts no task.
        task = cls->CreateTask(raw, Args);
    } catch (...) {
        return SDK_NO_TASK;
    }
    // The handle is taken before the thread starts: the task may be gone by the time Start returns.
    const SDK_TASK handle = reinterpret_cast<SDK_TASK>(task);
    // On failure Start has already deleted the task, so only the handle taken before it is used.
    return task->Start() ? handle : SDK_NO_TASK;
}

SDK_TASK TSDKCustomProtocol::ExecTask(const std::u16string& Addr, uint16_t Port,
                                      TSDKProtocolType ProtocolType, TSDKProcType ProcType,
                                      int32_t DataType, const std::u16string& FileName,
                                      TSDKOnProgressEvent OnProgress, void* UserData)
{
    TSDKTaskArgs args;
    args.ProcType = ProcType;
    args.DataType = DataType;
    args.FileName = FileName;
    args.OnProgress = OnProgress;
    args.UserData = UserData;
    return StartTask(Addr, Port, ProtocolType, std::move(args));
}

// The device look-up gets port 0 here.
SDK_TASK TSDKCustomProtocol::ExecTaskOnePLU(const std::u16string& Addr, TSDKProtocolType ProtocolType,
                                            TSDKProcType ProcType, int32_t DataType,
                                            const std::u16string& FileName,
                                            TSDKOnProgressEvent OnProgress, void* UserData,
                                            int32_t ALFCode)
{
    TSDKTaskArgs args;
    args.ProcType = ProcType;
    args.DataType = DataType;
    args.FileName = FileName;
    args.OnProgress = OnProgress;
    args.UserData = UserData;
    args.ALFCode = ALFCode;
    return StartTask(Addr, 0, ProtocolType, std::move(args));
}

SDK_TASK TSDKCustomProtocol::ExecTaskGroupPLU(const std::u16string& Addr,
                                              TSDKProtocolType ProtocolType, TSDKProcType ProcType,
                                              int32_t DataType, const std::u16string& FileName,
                                              TSDKOnProgressEvent OnProgress, void* UserData,
                                              const std::u16string& InFileName)
{
    TSDKTaskArgs args;
    args.ProcType = ProcType;
    args.DataType = DataType;
    args.FileName = FileName;
    args.OnProgress = OnProgress;
    args.UserData = UserData;
    args.InFileName = InFileName;
    return StartTask(Addr, 0, ProtocolType, std::move(args));
}

// The same as ExecTaskOnePLU, with ALFCode naming the PLU to delete.
SDK_TASK TSDKCustomProtocol::ExecTaskDeletePLU(const std::u16string& Addr,
                                               TSDKProtocolType ProtocolType, TSDKProcType ProcType,
                                               int32_t DataType, const std::u16string& FileName,
                                               TSDKOnProgressEvent OnProgress, void* UserData,
                                               int32_t ALFCode)
{
    return ExecTaskOnePLU(Addr, ProtocolType, ProcType, DataType, FileName, OnProgress, UserData,
                          ALFCode);
}

TSDKDeviceRawData TSDKCustomProtocol::GetDeviceRawData(const std::u16string& Addr, uint16_t Port,
                                                       TSDKProtocolType ProtocolType)
{
    return scalink::GetDeviceRawData(Addr, Port, ProtocolType);
}

std::optional<TSDKProtocolClass> TSDKCustomProtocol::GetProtocolClass(TSDKProtocolType ProtocolType)
{
    // The first class registered for the type wins.
    for (const TSDKProtocolClass& cls : ProtocolClasses()) {
        if (cls.ProtocolType == ProtocolType) return cls;
    }
    return std::nullopt;
}

// ---- object ----

TSDKCustomProtocol::TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData,
                                       const std::u16string& Addr, uint16_t Port,
                                       TSDKProcType ProcType, int32_t DataType,
                                       const std::u16string& FileName,
                                       TSDKOnProgressEvent OnProgress, void* UserData)
{
    FExecParams.DeviceRawData = DeviceRawData;
    FExecParams.Addr = Addr;
    FExecParams.Port = Port;
    FExecParams.ProcType = ProcType;
    FExecParams.DataType = DataType;
    // A code page appended to the name with '?' is split off here, and FileName keeps only the
    // path.
    SplitFileNameCodePage(FileName, FExecParams.FileName, FExecParams.FileCodePage);
    FExecParams.OnProgress = OnProgress;
    FExecParams.UserData = UserData;
    // The task is listed before its thread exists, and the destructor removes it. Start balances
    // task_threads::Started with Abandon when the thread cannot be created.
    running_tasks::Add(this);
    task_threads::Started();
}

TSDKCustomProtocol::TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData,
                                       const std::u16string& Addr, uint16_t Port,
                                       TSDKProcType ProcType, int32_t DataType,
                                       const std::u16string& FileName,
                                       TSDKOnProgressEvent OnProgress, void* UserData,
                                       int32_t ALFCode)
    : TSDKCustomProtocol(DeviceRawData, Addr, Port, ProcType, DataType, FileName, OnProgress,
                         UserData)
{
    FExecParams.ALFCode = ALFCode;
}

TSDKCustomProtocol::TSDKCustomProtocol(const TSDKDeviceRawData& DeviceRawData,
                                       const std::u16string& Addr, uint16_t Port,
                                       TSDKProcType ProcType, int32_t DataType,
                                       const std::u16string& FileName,
                                       TSDKOnProgressEvent OnProgress, void* UserData,
                                       const std::u16string& InFileName)
    : TSDKCustomProtocol(DeviceRawData, Addr, Port, ProcType, DataType, FileName, OnProgress,
                         UserData)
{
    FExecParams.InFileName = InFileName;
}

TSDKCustomProtocol::~TSDKCustomProtocol()
{
    // The stream is deleted before the file is removed, so the file is no longer held open.
    delete FExecParams.FileStream;  // closes an export file
    FExecParams.FileStream = nullptr;
    if (FDelFileStream) {
        try {
            std::error_code ignored;
            std::filesystem::remove(ToPath(FExecParams.FileName), ignored);
        } catch (...) {
            // A name that is no valid path names no file to delete.
        }
    }
    running_tasks::Remove(this);

    // The list is swapped out under the lock and signalled outside it, so SetEvent never runs
    // while FEventListLock is held. By then the task is already off the running list.
    std::vector<std::shared_ptr<TMyEvent>> events;
    {
        std::lock_guard lock(FEventListLock);
        events.swap(FEventList);
    }
    for (const auto& event : events) event->SetEvent();
}

bool TSDKCustomProtocol::Start()
{
    // Held while the thread is created, so Run blocks on FStartLock until FThread is assigned.
    std::unique_lock lock(FStartLock);
    try {
        FThread = std::thread(&TSDKCustomProtocol::Run, this);
    } catch (...) {
        // Released before delete this, because the mutex lives in the object being destroyed. The
        // destructor then unregisters the task and signals its events.
        lock.unlock();
        task_threads::Abandon();
        delete this;
        return false;
    }
    return true;
}

void TSDKCustomProtocol::Run()
{
    // Wait until Start() has stored the thread handle.
    { std::lock_guard gate(FStartLock); }
    tCallingTask = this;
    try {
        Execute();
    } catch (...) {
        // Execute reports its own failures; nothing may escape the thread.
    }
    // Join earlier tasks' threads before parking this one, so that a parked thread never joins.
    task_threads::Reap();
    // The handle leaves the object here: destroying a joinable std::thread member would end the
    // program.
    task_threads::Park(std::move(FThread));
    tCallingTask = nullptr;
    // After this, nothing in the object may be touched.
    delete this;
}

const TSDKCustomProtocol* TSDKCustomProtocol::CallingTask() { return tCallingTask; }

// Each event is signalled when the task is destroyed; the shared_ptr keeps it alive even if its
// waiter has already gone.
void TSDKCustomProtocol::RegisterDestroyEvent(std::shared_ptr<TMyEvent> Event)
{
    std::lock_guard lock(FEventListLock);
    FEventList.push_back(std::move(Event));
}

void TSDKCustomProtocol::DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total)
{
    // Progress is not reported once the task is terminated. DoError, by contrast, always reports
    // before terminating.
    if (FExecParams.OnProgress && !Terminated()) {
        CallProgress(FExecParams.OnProgress, ErrorCode, Index, Total, FExecParams.UserData);
    }
}

void TSDKCustomProtocol::DoError(uint32_t ErrorCode)
{
    if (FExecParams.OnProgress) {
        CallProgress(FExecParams.OnProgress, ErrorCode, 0, 0, FExecParams.UserData);
    }
    Terminate();
}

// For example, an error frame with reason 3 gives SDK_ERR_NO_DEVICE + 3, while a reason of 0 or 11
// gives SDK_ERR_DEVICE_REASON_OTHER. A 16-byte frame claiming DataLen 1 has an empty GetData, so
// its reason reads 0.
uint32_t TSDKCustomProtocol::CommonProgressCode(const TMyBytes& Data)
{
    if (Data.empty()) return SDK_ERR_NO_ANSWER;
    if (Data.size() < 13) return SDK_ERR_ANSWER_SHORT;
    // A 13-byte answer has no complete header; GetHeadInfo then reads all zeros.
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    if (head.DataLen != 1) return SDK_ERR_ERROR_LENGTH;
    if (head.CMD != kCmdError) return SDK_ERR_UNEXPECTED_CMD;
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    const int reason = payload.empty() ? 0 : payload[0];
    return reason >= 1 && reason <= 10 ? static_cast<uint32_t>(SDK_ERR_NO_DEVICE + reason)
                                       : static_cast<uint32_t>(SDK_ERR_DEVICE_REASON_OTHER);
}

void TSDKCustomProtocol::DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total)
{
    if (!FExecParams.OnProgress) return;
    CallProgress(FExecParams.OnProgress, CommonProgressCode(Data), Index, Total,
                 FExecParams.UserData);
}

// ---- file preparation ----

void TSDKCustomProtocol::Execute()
{
    // Other process types prepare nothing here.
    switch (FExecParams.ProcType) {
    case ptDown:
        if (!DownloadWithoutFile(FExecParams.DataType)) PrepareDownloadFile();
        break;
    case ptUp: PrepareExportFile(); break;
    default: break;
    }
}

void TSDKCustomProtocol::PrepareDownloadFile()
{
    try {
        // A byte-order mark found in the file overrides the code page given with the name.
        const int32_t bom = TSDKUtils::GetFileEncodingType(FExecParams.FileName);
        if (bom != 0) FExecParams.FileCodePage = bom;

        const std::filesystem::path path = ToPath(FExecParams.FileName);
        std::error_code ec;
        // A missing file leaves no stream; the item treats that as a file without lines.
        if (FExecParams.FileName.empty() || !std::filesystem::exists(path, ec)) return;
        // Held in a unique_ptr so that a throwing LoadFromFile frees it. After release,
        // FExecParams owns it and the destructor deletes it.
        auto stream = std::make_unique<TMemoryStream>();
        stream->LoadFromFile(path);
        FExecParams.FileStream = stream.release();
    } catch (...) {
        // Also a name that cannot be a path.
        FExecParams.FileStream = nullptr;
        DoError(SDK_ERR_IMPORT_LOAD);
    }
}

void TSDKCustomProtocol::PrepareExportFile()
{
    try {
        const std::filesystem::path path = ToPath(FExecParams.FileName);
        // Missing directories on the way to the export file are created first.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        auto stream = std::make_unique<TFileStream>(path, TFileStream::fmCreate);
        // The mark follows from this. For type 12288 with "x.csv?1200", the file gets the UTF-16LE
        // mark. For type 27 it keeps 1200 but gets no mark. For any unlisted type it becomes 65001
        // and gets the UTF-8 mark, unless that type is 19 or 25.
        if (!ExportKeepsCodePage(FExecParams.DataType)) FExecParams.FileCodePage = 65001;
        static const uint8_t kUtf16Le[] = {0xFF, 0xFE};
        static const uint8_t kUtf16Be[] = {0xFE, 0xFF};
        static const uint8_t kUtf8[] = {0xEF, 0xBB, 0xBF};
        switch (ExportIsScaleFile(FExecParams.DataType) ? 0 : FExecParams.FileCodePage) {
        case 1200: stream->WriteBuffer(kUtf16Le, sizeof kUtf16Le); break;
        case 1201: stream->WriteBuffer(kUtf16Be, sizeof kUtf16Be); break;
        case 65001: stream->WriteBuffer(kUtf8, sizeof kUtf8); break;
        default: break;
        }
        FExecParams.FileStream = stream.release();
    } catch (...) {
        FExecParams.FileStream = nullptr;
        // DoError reports the failure to the host and terminates the task.
        DoError(SDK_ERR_EXPORT_CREATE);
    }
}

}  // namespace scalink
