// A font package for the scale (data type 4096). The task's file is an INI file: the section named by
// the scale's language number (decimal) lists the font files, each under its command number
// (hexadecimal key), in sending order; section "CodePage" gives, under the same language number, the
// code page the fonts are for. The font files lie in the folder "Files" beside the INI file. Each
// file goes in 512-byte chunks under its command, Param counting the chunks from 0; a closing packet
// carries the code page. Progress is counted in bytes.
#pragma once

#include "items/custom_item.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace scalink {

class TFileStream;

inline constexpr uint16_t kCmdFontCodePage = 0xD550;
inline constexpr int32_t kFontChunkSize = 512;

class TSDKSttpFontItem : public TSDKSttpCustomItem {
public:
    // std::runtime_error "Font File [path] Not Found!" when a font file cannot be opened.
    explicit TSDKSttpFontItem(TSDKTaskContext* SttpProtocol);
    ~TSDKSttpFontItem() override;

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    TMyStrings FFiles;  // font file names, in sending order
    TMyIntegers FCMDs;  // the command number of each
    int32_t FCodePage = 0;
    int32_t FFileIndex = 0;
    int32_t FOffset = 0;
    int32_t FProgress = 0;  // bytes sent, or kAllSent once the closing packet is out
    TMyBytes FData;

    static constexpr int32_t kAllSent = 2147483647;

private:
    // The font file of an index, opened once for all its chunks; null when it cannot be opened.
    TFileStream* OpenFile(int32_t FileIndex);

    std::filesystem::path FFolder;  // "Files" beside the INI file
    std::vector<int64_t> FSizes;    // of each font file, at construction
    int32_t FSentFileIndex = -1;    // the file of the last chunk sent
    bool FSentLast = false;         // that chunk was its file's last
    std::unique_ptr<TFileStream> FOpenFile;
    int32_t FOpenIndex = -1;
};

}  // namespace scalink
