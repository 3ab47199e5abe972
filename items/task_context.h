// What an item needs of the task that runs it: the task's parameters and lock, the reports to the
// host's callback, and whether the task was asked to stop. The task engine implements it; in stream
// mode an item has none.
#pragma once

#include "items/exec_params.h"
#include "support/my_lock.h"
#include "support/my_types.h"

#include <cstdint>

namespace scalink {

class TSDKTaskContext {
public:
    virtual const TSKDExecParams& ExecParams() const = 0;
    virtual TMyLock& Lock() = 0;
    // Asks the task to delete its file when it ends.
    virtual void SetDelFileStream(bool Value) = 0;
    virtual void DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total) = 0;
    virtual void DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total) = 0;
    virtual bool Terminated() const = 0;

protected:
    ~TSDKTaskContext() = default;
};

}  // namespace scalink
