// The HTTP cache builder: the bytes a scale keeps for PLUs, hotkeys, notes or labels, made from an
// import text without a scale, for some other party to hand to scales. It knows no record layout:
// it asks the data type's HTTP cache item for chunks until the item says srExit and puts them back
// to back, with nothing between or around them.
#pragma once

#include "items/item_factory.h"
#include "support/my_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace scalink {

class TMemoryStream;

// The combined label cache: format, background and label file caches and a 12-byte trailer.
inline constexpr int32_t kDataTypeTotalLabelCache = 0x2003;

class TGetHttpCache {
public:
    TGetHttpCache() = default;

    int32_t iSyncCount = 0;
    int32_t FErrorCode = 0;

    // The HTTP cache item class of a data type (0, 3, 5 to 8, and the label types 8192 to 8194,
    // which the entry points take only as parts of 8195), or none.
    static std::optional<TSDKSttpCustomItemClass> GetItem(int32_t DataType);

    // File to file, for data types 0, 3, 5 to 8 and 8195: 1 when OutFileName (its folders created,
    // an existing file replaced) holds the cache; 0 for any other data type, an input that cannot be
    // read or an output that cannot be written, and then no file is written.
    static int32_t SDK_GetDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                    int32_t DataType);
    static int32_t GetItemsDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                     int32_t DataType);
    static int32_t GetTotalLabelCache(const std::u16string& InFileName, const std::u16string& OutFileName);

    // Stream to stream, for data types 0, 3, 5 to 8: InStream holds UTF-8 text without a mark and is
    // read from its start. 1 with OutStream emptied and then filled (positioned at its end); 0 with
    // OutStream untouched for any other data type or a failure.
    static int32_t SDK_GetDataStream(TMemoryStream& InStream, TMemoryStream& OutStream, int32_t DataType);
    static int32_t GetItemsDataStream(TMemoryStream& InStream, TMemoryStream& OutStream, int32_t DataType);

    // What SDK_GetDataCache would write, built in memory; none where it would return 0 for reasons
    // other than the output. Never raises.
    static std::optional<TMyBytes> BuildFileCache(const std::u16string& InFileName, int32_t DataType);
};

}  // namespace scalink
