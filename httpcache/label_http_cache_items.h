// The label HTTP cache items (data types 8192 to 8194, reached only through the combined label
// cache): the label format's 256-byte pages, the packed background picture's 256-byte pages, and the
// label file's header block and 512-byte payload blocks, each exactly what the label item sends to a
// scale for the same file, but bare, without the Sttp frame (the label number travels only in the
// frame, so no cache carries it). The input may be a packed label file: its first part, the
// definition it was made from, is read in its place, and the file itself is left as it is.
#pragma once

#include "label/label_background_item.h"
#include "label/label_file_item.h"
#include "label/label_format_item.h"

#include <cstdint>
#include <string>

namespace scalink {

// The content a label cache reads for the file: the definition a packed label file carries, or the
// whole file. EStreamError when it cannot be read.
TMyBytes LoadLabelCacheDefinition(const std::u16string& AFileName);

template <class TLabelItem>
class TSDKSttpLabelHttpCacheItem : public TLabelItem {
public:
    explicit TSDKSttpLabelHttpCacheItem(const std::u16string& AFileName)
        : TLabelItem(AFileName, LoadLabelCacheDefinition(AFileName))
    {
    }

    // srContinue with the data of page Index, or srExit (no data) after the last page.
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override
    {
        Data.clear();
        if (Index < 0 || Index >= this->FTotal) return srExit;
        Data = this->PageData(Index);
        return srContinue;
    }
};

using TSDKSttpLabelFormatHttpCacheItem = TSDKSttpLabelHttpCacheItem<TSDKSttpLabelFormatItem>;
using TSDKSttpLabelFileHttpCacheItem = TSDKSttpLabelHttpCacheItem<TSDKSttpLabelFileItem>;

class TSDKSttpLabelBackGroundHttpCacheItem : public TSDKSttpLabelHttpCacheItem<TSDKSttpLabelBackGroundItem> {
public:
    // A file without any line has no label and so no picture: no pages, where the download would
    // send a blank picture of the default size.
    explicit TSDKSttpLabelBackGroundHttpCacheItem(const std::u16string& AFileName);
};

}  // namespace scalink
