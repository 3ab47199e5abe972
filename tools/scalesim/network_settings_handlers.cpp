// The scale side of the Wi-Fi settings (0xD561: two 30-byte texts, data kind 15) and of the address
// and port (0xD562: 4 address bytes and a big-endian port, data kind 31). The scale keeps the last
// payload of each; a payload of another length is refused with reason 1.
#include "items/code_page.h"
#include "items/device/ip_and_port_item.h"
#include "items/device/wifi_item.h"
#include "support/ip_address.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {
namespace {

TSimHandler KeepPayload(int32_t kind, size_t size)
{
    return [kind, size](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        if (request.Data.size() != size) return {scale.Error(request, 1)};
        scale.Store().Put(kind, 0, request.Data);
        return {scale.Success(request)};
    };
}

std::string TextAt(const TMyBytes& record, size_t offset)
{
    const TMyBytes bytes = EncodeText(TMySysData::GetASC(record.data() + offset, kWifiTextSize, kCodePageSystem),
                                      kCodePageUTF8);
    return std::string(bytes.begin(), bytes.end());
}

void DumpWifi(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    for (const auto& [key, record] : records) {
        if (record.size() < 2 * kWifiTextSize) continue;
        WriteDumpFile(folder / "wifi.txt", "SSID\tPassword\r\n" + TextAt(record, 0) + "\t" + TextAt(record, kWifiTextSize) + "\r\n");
    }
}

void DumpAddress(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    for (const auto& [key, record] : records) {
        if (record.size() < 6) continue;
        const uint32_t addr = static_cast<uint32_t>(record[0]) << 24 | record[1] << 16 | record[2] << 8 | record[3];
        WriteDumpFile(folder / "address.txt", "Address\tPort\r\n" + AddrToText8(addr) + "\t" +
                                                  std::to_string(record[4] << 8 | record[5]) + "\r\n");
    }
}

}  // namespace

SCALESIM_DUMP_WRITER(15, "wifi", DumpWifi);
SCALESIM_DUMP_WRITER(31, "address", DumpAddress);
SCALESIM_HANDLER(kCmdWifiDown, KeepPayload(15, 2 * kWifiTextSize));
SCALESIM_HANDLER(kCmdIPAndPortDown, KeepPayload(31, 6));

}  // namespace scalink::sim
