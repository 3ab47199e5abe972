// Advance barcodes (data type 33): up to 51 free barcode texts numbered from 100, sent as
// length-prefixed values packed into packets of at most 1024 bytes; download and upload.
#pragma once

#include "items/custom_item.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace scalink {

inline constexpr uint16_t kCmdAdvanceBarcodeDown = 0xD536;
inline constexpr uint16_t kCmdAdvanceBarcodeUp = 0x6536;
inline constexpr int32_t kAdvanceBarcodeFirstNumber = 100;
inline constexpr int32_t kAdvanceBarcodeCount = 51;
inline constexpr int32_t kAdvanceBarcodePacketSize = 1024;
// The longest value: a packet of its own holds the lead, its length and the value.
inline constexpr int32_t kAdvanceBarcodeMaxValue = kAdvanceBarcodePacketSize - 4;

class TSDKSttpAdvanceBarcodeItem : public TSDKSttpCustomItem {
public:
    struct TBarcodeValue {
        TMyBytes Bytes;     // the value in the scale's code page
        int32_t PackageNo = 0;  // the packet it travels in
    };

    explicit TSDKSttpAdvanceBarcodeItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // Len bytes of SttpData from Offset in CodePage, trimmed; empty when Offset lies beyond the data
    // (bytes beyond it are left out).
    static std::u16string GetBarcodeStr(const TMyBytes& SttpData, size_t Offset, size_t Len,
                                        int32_t CodePage);
    // The big-endian 16-bit number at Offset; Bytes must hold 2 bytes there.
    static uint16_t BytesToWordBigEndian(const TMyBytes& Bytes, size_t Offset);

    std::vector<TBarcodeValue> barcodeByteAndCount;  // one per import row
    int32_t firstBarcodeID = 0;                      // row of the first value in the packet being sent
    int32_t recevecount = 0;                         // values received by the upload
    int32_t FTooLongRow = -1;                        // the first row whose value fits no packet, or -1
};

// Assigns values of these byte counts to packets in file order, none over 1024 bytes: the packet
// number of each, or none when a value is longer than 1020 bytes.
std::optional<std::vector<int32_t>> PackAdvanceBarcodes(const std::vector<size_t>& Sizes);

}  // namespace scalink
