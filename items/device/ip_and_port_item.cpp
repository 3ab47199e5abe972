/*
 * Builds the 6-byte setting payload for a download. The constructor reads the first data row's
 * address and port cells, packs the address as four bytes with the first number first, and puts
 * the port in the last two bytes. The base setting item gets that payload through SettingData.
 * DescribeColumns states the layout, and a registrar names the IPv4 type that layout uses.
 */
#include "items/device/ip_and_port_item.h"

#include "items/field_codec_names.h"
#include "items/item_columns.h"
#include "support/ip_address.h"

namespace scalink {

TSDKIPAndPortItem::TSDKIPAndPortItem(TSDKTaskContext* SttpProtocol) : TSDKSettingPacketItem(SttpProtocol, kCmdIPAndPortDown)
{
    // Only downloads build a payload; for any other procedure type TempIPPortData stays empty.
    if (ExecParams().ProcType != ptDown) return;
    std::u16string address, port;
    // With no first row to read, TempIPPortData stays empty.
    if (!ReadFirstRowPair(address, port)) return;
    // Anything but four dot-separated numbers 0..255 is the address 0.0.0.0; the port keeps its low
    // 16 bits, and a port that is no number is 0.
    const uint32_t addr = TextToAddr(address);
    TempIPPortData = {static_cast<uint8_t>(addr >> 24), static_cast<uint8_t>(addr >> 16), static_cast<uint8_t>(addr >> 8),
                      static_cast<uint8_t>(addr), 0, 0};
    // The port goes into bytes 4 and 5, so 8080 gives 1F 90.
    TMySysData::SetBIN(port, TempIPPortData.data() + 4, 2, 0);
}

void TSDKIPAndPortItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "The first two cells of the first data row, by position: the header line is skipped and its "
                    "names are not read.";
    Columns.RecordSize = 6;
    Columns.Columns.push_back({"Address", 0, 4, "IPv4", "", "first cell: four dot-separated numbers 0-255, "
                                                                 "anything else is sent as 0.0.0.0"});
    Columns.Columns.push_back({"Port", 4, 2, "BIN", "", "second cell: its low 16 bits"});
}

namespace {

// Names the IPv4 type used by the Address column above; both codec slots are null.
const TSDKCodecNameRegistrar kIPv4Name(nullptr, nullptr, "IPv4",
                                       "a dotted address as 4 bytes, the first number first; anything but four "
                                       "numbers 0-255 is 0.0.0.0");

}  // namespace

}  // namespace scalink
