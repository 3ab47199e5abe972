// The clock request (0xD52F): 6 bytes of BCD "YYMMDDhhmmss" and one zero byte. The scale keeps the
// 7 bytes as its clock (data kind 13, key 0) and acknowledges; any other length is refused with
// reason 1.
#include "items/custom_item.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

#include <cstdio>

namespace scalink::sim {

namespace {

constexpr int32_t kClockKind = 13;
constexpr size_t kClockDataSize = 7;

bool IsBcd(uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0x0F) <= 9; }

std::vector<TMyBytes> HandleClockSet(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() != kClockDataSize) return {scale.Error(request, 1)};
    for (size_t i = 0; i + 1 < kClockDataSize; ++i) {
        if (!IsBcd(request.Data[i])) return {scale.Error(request, 1)};
    }
    scale.Store().Put(kClockKind, 0, request.Data);
    return {scale.Success(request)};
}

// The time the scale was set to, as 20YY-MM-DD hh:mm:ss.
void DumpClock(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    for (const auto& [key, record] : records) {
        if (record.size() < 6) continue;
        char text[32];
        std::snprintf(text, sizeof text, "20%02x-%02x-%02x %02x:%02x:%02x\r\n", record[0], record[1], record[2], record[3],
                      record[4], record[5]);
        WriteDumpFile(folder / "clock.txt", std::string_view(text));
    }
}

}  // namespace

SCALESIM_DUMP_WRITER(kClockKind, "clock", DumpClock);
SCALESIM_HANDLER(kCmdClockSet, HandleClockSet);

}  // namespace scalink::sim
