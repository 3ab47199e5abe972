// The price-change log in one call: upload, then clear what was uploaded.
#include "sdk/exec_special.h"

namespace scalink {

int32_t TExecSpecial::GetChangePriceLog(uint32_t Addr, const std::u16string& FileName)
{
    TExecSpecial upload;
    const SDK_TASK task =
        SDK_ExecTask(Addr, ptUp, SDK_DT_CHANGE_PRICE_LOG, FileName.c_str(), &OnProgress, &upload);
    const int32_t code = upload.Await(task);
    // Only a log uploaded to its end is cleared: an upload ended by an error may have left
    // records behind.
    if (code == SDK_OK) {
        const SDK_TASK clear =
            SDK_ExecTask(Addr, ptDel, SDK_DT_CHANGE_PRICE_LOG, FileName.c_str(), nullptr, nullptr);
        if (clear != SDK_NO_TASK) SDK_WaitForTask(clear);
    }
    return code;
}

}  // namespace scalink
