/*
 * A task context for the fuzz targets that holds its parameters and file in memory and drives an
 * item as the engine would. A target builds a TFuzzTask with the scale's identity, optionally sets
 * an import file, calls CreateItem, then RunSteps. RunSteps feeds each request to an answer
 * source, usually MakeAnswer, which builds frames from the remaining input. The task owns
 * FExecParams.FileStream.
 */
#include "fuzz_task.h"

#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"

#include <cstring>
#include <stdexcept>

namespace scalink::fuzz {

namespace {

const int32_t kCodePages[] = {0, 936, 950, 949, 932, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
                              874, 1200, 1201, 65001, 12581258, 64386438, -1, 12345};

}  // namespace

// The next input byte modulo the table's size picks one entry.
int32_t PickCodePage(TFuzzInput& in) { return kCodePages[in.Choice(std::size(kCodePages))]; }

const TSDKItemRegistration* PickItem(TFuzzInput& in)
{
    // Runs once per process, before any item is picked, so every later item sees the short
    // time-outs.
    static const bool prepared = [] {
        TSDKTimeOutParams fast;
        fast.SyncTimeOut = 0;
        fast.SyncTryCount = 1;
        fast.GetDeviceTimeOut = 0;
        fast.GetDeviceTryCount = 1;
        fast.GetParamTryCount = 2;
        SetTimeOutParams(fast);
        return true;
    }();
    (void)prepared;
    const auto classes = BuiltInItemClasses();
    // Entry 0 is the table's placeholder.
    if (classes.size() < 2) return nullptr;
    // Skips entry 0: with 5 entries, Choice(4) gives 0 to 3, so entries 1 to 4 are picked.
    return &classes[1 + in.Choice(classes.size() - 1)];
}

TFuzzTask::TFuzzTask(TSDKProcType ProcType, int32_t DataType, uint8_t BoardType, uint16_t Version,
                     int32_t CodePage)
{
    FExecParams.Addr = u"127.0.0.1";
    FExecParams.Port = 9;  // discard: nothing answers there
    FExecParams.ProcType = ProcType;
    FExecParams.DataType = DataType;
    FExecParams.FileName = u"fuzz.txt";
    TSDKSttpDeviceInfo& info = FExecParams.DeviceRawData.SttpDeviceRawData;
    std::memcpy(info.AFlag, "Q=Q", 3);
    std::memcpy(info.ADeviceNo, "        00000001", 16);
    // The version goes in high byte first: 0x2100 gives {0x21, 0x00}.
    info.AVersion[0] = static_cast<uint8_t>(Version >> 8);
    info.AVersion[1] = static_cast<uint8_t>(Version);
    info.ABoardType = BoardType;
    // Stored little-endian byte by byte whatever the host's order: 936 (0x3A8) becomes A8 03 00
    // 00, and -1 becomes FF FF FF FF.
    const uint32_t cp = static_cast<uint32_t>(CodePage);
    const uint8_t le[4] = {static_cast<uint8_t>(cp), static_cast<uint8_t>(cp >> 8), static_cast<uint8_t>(cp >> 16),
                           static_cast<uint8_t>(cp >> 24)};
    std::memcpy(&info.AContext.CodePage, le, 4);
    // An upload writes its export file into memory.
    if (ProcType == ptUp) FExecParams.FileStream = new TMemoryStream();
}

TFuzzTask::~TFuzzTask() { delete FExecParams.FileStream; }

void TFuzzTask::SetImportFile(TMyBytes Bytes, int32_t FileCodePage)
{
    // The given code page stands unless a byte-order mark follows; the mark stays in the bytes.
    FExecParams.FileCodePage = FileCodePage;
    // The engine's byte-order-mark rule, on the bytes instead of a file.
    if (Bytes.size() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
        FExecParams.FileCodePage = 65001;
    else if (Bytes.size() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
        FExecParams.FileCodePage = 1200;
    else if (Bytes.size() >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
        FExecParams.FileCodePage = 1201;
    // The task owns the stream; any earlier one is freed before it is replaced.
    delete FExecParams.FileStream;
    FExecParams.FileStream = new TMemoryStream(std::move(Bytes));
}

void TFuzzTask::DoProgress(uint32_t ErrorCode, uint32_t, uint32_t)
{
    // Any code but progress ends a task in the host's eyes; the loop goes on as the engine's does.
    (void)ErrorCode;
}

void TFuzzTask::DoCommonProgress(const TMyBytes&, uint32_t, uint32_t) {}

std::unique_ptr<TSDKSttpCustomItem> TFuzzTask::CreateItem()
{
    const auto cls = GetItemClass(FExecParams.DataType);
    if (!cls || !cls->Create) return nullptr;
    try {
        auto item = cls->Create(this);
        // The item is given the device number from the 16-character field the constructor wrote,
        // and an empty image stream.
        item->FDeviceNo = TSttpProtocol::GetDeviceNumber(FExecParams.DeviceRawData.SttpDeviceRawData.ADeviceNo);
        item->FImageStream = std::make_unique<TMemoryStream>();
        return item;
    } catch (...) {
        // A constructor that throws counts as no item, as the header promises.
        return nullptr;
    }
}

TMyBytes MakeAnswer(const TMyBytes& Request, int32_t DeviceNo, TFuzzInput& In)
{
    const TSttpHeadInfo asked = TSttpProtocol::GetHeadInfo(Request);
    // One byte shapes the answer. If its low three bits are all set, the answer is raw bytes.
    // Otherwise the low two bits choose the command: the request's own, success, error, or a word
    // from the input. 0x10 takes Param from the input, 0x20 adds one to it, 0x40 reads a
    // word-length payload and 0x80 corrupts one byte.
    const uint8_t shape = In.Byte();
    if (shape % 8 == 7) return In.Bytes(true);  // raw bytes, framed or not
    uint16_t cmd;
    switch (shape % 4) {
    case 0: cmd = asked.CMD; break;
    case 1: cmd = kCmdSuccess; break;
    case 2: cmd = kCmdError; break;
    default: cmd = In.Word(); break;
    }
    uint16_t param = asked.Param;
    if (shape & 0x10) param = In.Word();
    if (shape & 0x20) param = static_cast<uint16_t>(param + 1);
    TMyBytes data = In.Bytes(shape & 0x40);
    TMyBytes frame = TSttpProtocol::Package(kSttpSign, DeviceNo, cmd, param, 0, data);
    // Now and then a frame whose length or checksum lies.
    if (shape & 0x80 && !frame.empty()) frame[In.Choice(frame.size())] ^= In.Byte() | 1;
    return frame;
}

void TFuzzTask::RunSteps(TSDKSttpCustomItem& Item, const TAnswerSource& Answer,
                         const std::function<bool()>& Exhausted, int MaxSteps)
{
    try {
        int32_t index = 0;
        // The index moves only when a packet is done, so a continued package is sent again under
        // the same index.
        for (int step = 0; step < MaxSteps && !Exhausted(); ++step) {
            TMyBytes request;
            const TSDKSttpSendResult send = Item.GetSendData(index, request);
            // srNext skips that index without sending anything.
            if (send == srNext) {
                ++index;
                continue;
            }
            if (send == srExit) break;
            // The retry budget is reset before each packet from the current time-out parameters.
            Item.FParamCountOut = TimeOutParams().GetParamTryCount;
            TSDKSttpRecvCheck verdict;
            int waits = 0;
            do {
                verdict = Item.SetRecvData(index, Answer(request));
            } while ((verdict == rcRetry || verdict == rcPeekAnswer) && ++waits < 8 && !Exhausted());
            if (verdict == rcStop || verdict == rcRetry || verdict == rcPeekAnswer) break;
            if (verdict != rcContinuePackage) ++index;
        }
    } catch (...) {
        // The engine ends the task with 257; not a fault of the item.
    }
    // Set on every way out, including a throw, so Terminated reports true afterwards.
    FStopped = true;
}

}  // namespace scalink::fuzz
