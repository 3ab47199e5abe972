// What the item fuzzers need of a task: a context that holds the task's parameters and file in
// memory, and a transfer loop that feeds an item the answers the fuzzer makes up instead of a scale's.
#pragma once

#include "fuzz_input.h"
#include "items/custom_item.h"
#include "items/item_factory.h"
#include "items/task_context.h"
#include "support/my_lock.h"
#include "support/stream.h"

#include <functional>
#include <memory>

namespace scalink::fuzz {

// The code pages a file or a scale may use, for the fuzzers to pick from.
int32_t PickCodePage(TFuzzInput& in);

// Short time-outs, once per process, so that the helpers that ask the scale on a socket of their
// own (record counts, clock) give up at once; then a registered data type picked by the input (none
// while the registry is empty).
const TSDKItemRegistration* PickItem(TFuzzInput& in);

// What the scale answers to a request.
using TAnswerSource = std::function<TMyBytes(const TMyBytes& Request)>;

class TFuzzTask final : public TSDKTaskContext {
public:
    // The identity of a scale with the given board type, version and code page.
    TFuzzTask(TSDKProcType ProcType, int32_t DataType, uint8_t BoardType, uint16_t Version, int32_t CodePage);
    ~TFuzzTask();

    // ptDown: the import file's bytes and code page (0 = none given), read as the engine would:
    // a byte-order mark decides the code page.
    void SetImportFile(TMyBytes Bytes, int32_t FileCodePage);

    const TSKDExecParams& ExecParams() const override { return FExecParams; }
    // For what a target sets beyond the constructor's choices (a file name, the scale's language).
    TSKDExecParams& Params() { return FExecParams; }
    TMyLock& Lock() override { return FLock; }
    void SetDelFileStream(bool) override {}
    void DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total) override;
    void DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total) override;
    bool Terminated() const override { return FStopped; }

    // The item of the task's data type; null when the type has none or its constructor throws.
    std::unique_ptr<TSDKSttpCustomItem> CreateItem();

    // Runs the transfer loop as the engine does; it ends when the item says so, when a step throws
    // (the engine's 257), when the source has nothing more to say, or after MaxSteps packets.
    void RunSteps(TSDKSttpCustomItem& Item, const TAnswerSource& Answer, const std::function<bool()>& Exhausted,
                  int MaxSteps);

private:
    TSKDExecParams FExecParams;
    TMyLock FLock;
    bool FStopped = false;
};

// An answer to Request: a frame built from the input around the request's command and Param (so
// that the fuzzer reaches the items' confirmed branches), or raw bytes.
TMyBytes MakeAnswer(const TMyBytes& Request, int32_t DeviceNo, TFuzzInput& In);

}  // namespace scalink::fuzz
