#include "sdk/exec_special.h"

#include "items/custom_item.h"
#include "items/item_factory.h"
#include "items/stream_item_data.h"
#include "support/save_file.h"

#include <scalink/scalink.h>

#include <filesystem>

namespace scalink {
namespace {

// The data types with a data cache whose item takes the input file as it is. The label types
// (8192..8194) first need their packed label file unpacked, so they are not listed until that
// step exists.
bool HasDataCache(int32_t DataType)
{
    return DataType == SDK_DT_PLU || DataType == SDK_DT_HOTKEY || DataType == SDK_DT_FIRMWARE;
}

}  // namespace

TMyBytes TExecSpecial::StreamItemData(TSDKSttpCustomItem& Item)
{
    TMyBytes result;
    AppendStreamItemData(Item, result);
    return result;
}

int32_t TExecSpecial::SDK_GetDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                       int32_t DataType)
{
    try {
        if (!HasDataCache(DataType)) return 0;
        const auto itemClass = GetItemClass(DataType);
        if (!itemClass || !itemClass->CreateFromFile) return 0;
        TMyBytes data;
        {
            const auto item = itemClass->CreateFromFile(InFileName);
            data = StreamItemData(*item);
        }
        return SaveFileReplacing(std::filesystem::path(OutFileName), data) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace scalink
