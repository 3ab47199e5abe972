#include "sdk/exec_special.h"

#include "items/custom_item.h"
#include "items/item_factory.h"

#include <scalink/scalink.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace scalink {
namespace {

// The data types with a data cache whose item takes the input file as it is. The label types
// (8192..8194) first need their packed label file unpacked, so they are not listed until that
// step exists.
bool HasDataCache(int32_t DataType)
{
    return DataType == SDK_DT_PLU || DataType == SDK_DT_HOTKEY || DataType == SDK_DT_FIRMWARE;
}

bool WriteWholeFile(const std::filesystem::path& FileName, const TMyBytes& Data)
{
    std::error_code error;
    if (FileName.has_parent_path()) {
        std::filesystem::create_directories(FileName.parent_path(), error);
        if (error) return false;
    }
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

TMyBytes TExecSpecial::StreamItemData(TSDKSttpCustomItem& Item)
{
    TMyBytes result;
    TMyBytes packet;
    for (int32_t index = 0;; ++index) {
        packet.clear();
        const TSDKSttpSendResult verdict = Item.Stream_GetSendData(index, packet);
        if (verdict == srExit) break;
        if (verdict == srNext) continue;
        // Every unit of the item makes a packet of about the same size: reserve for all of them.
        if (result.empty()) result.reserve(static_cast<size_t>(std::max(Item.FTotal, 1)) * packet.size());
        result.insert(result.end(), packet.begin(), packet.end());
    }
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
        return WriteWholeFile(std::filesystem::path(OutFileName), data) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace scalink
