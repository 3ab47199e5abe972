/*
 * Supplies the label cache items their definition bytes, and trims the background item's output
 * for an input without lines.
 */
#include "httpcache/label_http_cache_items.h"

#include "label/packed_label_file.h"

namespace scalink {

TMyBytes LoadLabelCacheDefinition(const std::u16string& AFileName)
{
    return LabelDefinitionOf(TSDKSttpLabelDataItem::LoadDefinitionFile(AFileName));
}

TSDKSttpLabelBackGroundHttpCacheItem::TSDKSttpLabelBackGroundHttpCacheItem(const std::u16string& AFileName)
    : TSDKSttpLabelHttpCacheItem<TSDKSttpLabelBackGroundItem>(AFileName)
{
    // No lines: FTotal 0 makes Stream_GetSendData return srExit at index 0, so this part adds zero
    // bytes.
    if (FImportLinesInfo.empty()) {
        FTotalData.clear();
        FTotal = 0;
    }
}

}  // namespace scalink
