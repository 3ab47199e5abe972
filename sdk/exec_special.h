// Whole jobs in one blocking call: the data cache, the bytes a download would send, produced from an
// import file without a scale by driving an item in stream mode (exec_special.cpp); the reads and the
// delete of PLUs by number, each a task waited for (exec_special_plu.cpp); and packed label files
// (exec_special_label.cpp).
#pragma once

#include "support/my_types.h"

#include <scalink/scalink.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace scalink {

class TSDKSttpCustomItem;

class TExecSpecial {
public:
    // -1 when no device answered the identity request; otherwise the task's last code other than
    // 1 (0 when it reported nothing else). Each blocks until its task has ended.
    static int32_t SDK_GetOnePLU(uint32_t Addr, int32_t ALFCode, const std::u16string& FileName);
    static int32_t SDK_GetGroupPLU(uint32_t Addr, const std::u16string& InFileName,
                                   const std::u16string& OutFileName);
    static int32_t SDK_DeleteOnePLU(uint32_t Addr, int32_t ALFCode);

    // 1 when OutFileName (its folder created) now holds the packets of every row; 0 for a data
    // type without a data cache, an input that cannot be read, or an output that cannot be written.
    static int32_t SDK_GetDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                    int32_t DataType);

    // When lblFile is a valid packed label file, replaces it by its first part rewritten as UTF-16
    // little-endian text with the mark FF FE; any other file is left as it is.
    static void ChangeFileFormat(const std::u16string& lblFile);

    // Rewrites the label definition file as a packed label file (definition, label format, packed
    // background); true when both scale-ready forms were made. A missing file gives false and no file.
    static bool SDK_ExecExportFileName(const std::u16string& FileName);

    // Stream_GetSendData for Index 0, 1, 2, ... until srExit; srNext skips, anything else appends
    // the packet.
    static TMyBytes StreamItemData(TSDKSttpCustomItem& Item);

    // Uploads the price-change log (data type 24) into FileName and, only when that ended with 0,
    // clears the log on the scale (waited for; its outcome is not reported). -1 when no scale
    // answered, else the upload's last code other than progress.
    static int32_t GetChangePriceLog(uint32_t Addr, const std::u16string& FileName);

    int32_t iSyncCount = 0;
    // Written on the task's thread, read after the task has ended.
    std::atomic<int32_t> FErrorCode{0};

private:
    // The task's callback (UserData: the TExecSpecial): keeps every code but 1.
    static void SDK_CALL OnProgress(uint32_t nErrorCode, uint32_t Index, uint32_t Total, void* UserData);
    // -1 for no task, else waits for it and gives FErrorCode.
    int32_t Await(SDK_TASK Task);
};

}  // namespace scalink
