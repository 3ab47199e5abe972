// Hotkeys (data type 3): the scale's 210 keys, each calling up a PLU number or carrying a special key
// code (a negative value). Download, upload, and stream mode for the hotkey data cache.
#pragma once

#include "items/custom_item.h"
#include "items/exec_params.h"

#include <memory>

namespace scalink {

class TMemoryStream;

inline constexpr int32_t kHotkeyCount = 210;
inline constexpr uint16_t kCmdHotkeyDown = 0xD522;
inline constexpr uint16_t kCmdHotkeyUp = 0x6521;

class TSDKSttpHotkeytItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpHotkeytItem(TSDKTaskContext* SttpProtocol);
    // Stream mode over a UTF-16 little-endian import file; raises EStreamError when it cannot be read.
    explicit TSDKSttpHotkeytItem(const std::u16string& AFileName);
    ~TSDKSttpHotkeytItem() override;

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Stream_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // Builds every download packet from the import file of AParams (device number 0).
    void GenerateDownDatas(TSDKTaskContext* SttpProtocol);

    // The key table of a layout (6 or 8 digits of PLU number; another count has none: two empty
    // entries) and the size of one key record on it (0 without a layout).
    static TSDKRAMFieldDynArray KeyFields(int32_t LFCodeCount);
    static int32_t KeyRecordSize(int32_t LFCodeCount);
    // Import rows (row 0 the header) placed by ButtonIndex, or in file order without that column,
    // encoded in CodePage and grouped into the payloads of 256 bytes that the packets carry.
    static TMyBytesDynArray KeyPayloads(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields,
                                        int32_t RecordSize, uint32_t CodePage);

    // The button codec. The field is the whole key record (4 bytes: 6-digit layout, marker byte 3;
    // 8 bytes: 8-digit layout, marker byte 7), so the layout follows from nSize.
    static void SetButtonValue(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetButtonValue(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    TMyBytesDynArray FImportDatas;  // finished packets
    TSKDExecParams AParams;
    int32_t DeviceCodePage = 936;
    std::unique_ptr<TMemoryStream> FileStream;  // stream mode: the loaded import file

private:
    bool RefuseWithoutLayout();
    int32_t FRecordSize = 8;  // 0: the board type has no layout
};

}  // namespace scalink
