#include "sdk/exec_special.h"

#include "items/custom_item.h"
#include "items/item_factory.h"
#include "items/stream_item_data.h"
#include "support/save_file.h"

#include <scalink/scalink.h>

#include <filesystem>

namespace scalink {
namespace {

bool IsLabelDataType(int32_t DataType)
{
    return DataType == SDK_DT_LABEL || DataType == SDK_DT_LABEL_BACKGROUND || DataType == SDK_DT_LABEL_FILE;
}

// The data types with a data cache. The label types first turn a packed label file back into the
// definition it carries.
bool HasDataCache(int32_t DataType)
{
    return DataType == SDK_DT_PLU || DataType == SDK_DT_HOTKEY || DataType == SDK_DT_FIRMWARE ||
           IsLabelDataType(DataType);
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
        if (IsLabelDataType(DataType)) ChangeFileFormat(InFileName);
        TMyBytes data;
        {
            const auto item = itemClass->CreateFromFile(InFileName);
            data = StreamItemData(*item);
        }
        // A firmware file below the smallest size gives no packets: that cache is a failure.
        if (DataType == SDK_DT_FIRMWARE && data.empty()) return 0;
        return SaveFileReplacing(std::filesystem::path(OutFileName), data) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace scalink
