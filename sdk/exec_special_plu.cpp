// The single-shot PLU operations: a task with a callback of its own, waited for.
#include "sdk/custom_protocol.h"
#include "sdk/exec_special.h"
#include "sdk/task_list.h"
#include "support/ip_address.h"

namespace scalink {

// Runs on the task's thread. Progress codes and a null UserData are ignored, so FErrorCode keeps
// the last other code.
void SDK_CALL TExecSpecial::OnProgress(uint32_t nErrorCode, uint32_t, uint32_t, void* UserData)
{
    if (nErrorCode == SDK_PROGRESS || !UserData) return;
    static_cast<TExecSpecial*>(UserData)->FErrorCode.store(static_cast<int32_t>(nErrorCode));
}

int32_t TExecSpecial::Await(SDK_TASK Task)
{
    // No task means no device answered, so -1 is returned without waiting.
    if (Task == SDK_NO_TASK) return -1;
    // FErrorCode is read only after the task has ended, so no callback can still write it.
    running_tasks::WaitForTask(Task);
    return FErrorCode.load();
}

int32_t TExecSpecial::SDK_GetOnePLU(uint32_t Addr, int32_t ALFCode, const std::u16string& FileName)
{
    // The address of special is passed as UserData. It stays valid because Await returns only once
    // the task has ended.
    TExecSpecial special;
    // ptNone lets the identity request try every protocol; ptUp reads the PLU chosen by ALFCode
    // into FileName.
    return special.Await(TSDKCustomProtocol::ExecTaskOnePLU(AddrToText(Addr), ptNone, ptUp, SDK_DT_ONE_PLU,
                                                            FileName, &TExecSpecial::OnProgress, &special,
                                                            ALFCode));
}

int32_t TExecSpecial::SDK_GetGroupPLU(uint32_t Addr, const std::u16string& InFileName,
                                      const std::u16string& OutFileName)
{
    TExecSpecial special;
    // OutFileName goes in as the task's file name, while InFileName is passed as its input file.
    return special.Await(
        TSDKCustomProtocol::ExecTaskGroupPLU(AddrToText(Addr), ptNone, ptUp, SDK_DT_GROUP_PLU, OutFileName,
                                             &TExecSpecial::OnProgress, &special, InFileName));
}

int32_t TExecSpecial::SDK_DeleteOnePLU(uint32_t Addr, int32_t ALFCode)
{
    TExecSpecial special;
    // A delete sends toward the scale (ptDown) with an empty file name.
    return special.Await(TSDKCustomProtocol::ExecTaskDeletePLU(AddrToText(Addr), ptNone, ptDown,
                                                               SDK_DT_PLU_DELETE, std::u16string(),
                                                               &TExecSpecial::OnProgress, &special, ALFCode));
}

}  // namespace scalink
