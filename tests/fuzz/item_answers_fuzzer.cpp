// Every registered data type's download, upload and delete steps against answers made up by the
// fuzzer. The first bytes pick the data type, the action, the scale's identity and an import file;
// the rest makes the answers. Items added to the registry are covered without a change here.
#include "fuzz_task.h"

#include <cstddef>
#include <cstdint>

using namespace scalink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::TFuzzInput in(data, size);
    const TSDKItemRegistration* entry = fuzz::PickItem(in);
    if (!entry) return 0;
    static const TSDKProcType kActions[] = {ptDown, ptUp, ptDel};
    const TSDKProcType action = kActions[in.Choice(3)];
    static const uint8_t kBoards[] = {1, 2, 101, 102, 0};
    const uint8_t board = kBoards[in.Choice(std::size(kBoards))];
    const uint16_t version = in.Word();
    const int32_t codePage = fuzz::PickCodePage(in);

    fuzz::TFuzzTask task(action, entry->DataType, board, version, codePage);
    if (action == ptDown) task.SetImportFile(in.Bytes(true), fuzz::PickCodePage(in));
    auto item = task.CreateItem();
    if (!item) return 0;
    // Uploads ask the scale how many records it holds; nobody answers here, so the input says.
    if (action == ptUp && item->FTotal == 0) item->FTotal = in.Byte() % 8;
    // Enough packets for several records, few enough to keep one execution short.
    task.RunSteps(
        *item, [&](const TMyBytes& request) { return fuzz::MakeAnswer(request, item->FDeviceNo, in); },
        [&] { return in.Empty(); }, 64);
    return 0;
}
