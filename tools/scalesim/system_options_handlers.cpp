// The scale side of the system options (data kind 12): one 256-byte record, replaced by a download
// and answered to an upload. A scale that was never sent options answers with a record of zeros.
#include "items/code_page.h"
#include "items/device/device_param_item.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindSystemOptions = 12;
constexpr size_t kRecordSize = kSystemOptionsSize;

std::vector<TMyBytes> HandleSystemOptionsDown(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() != kRecordSize) return {scale.Error(request, 1)};
    scale.Store().Put(kKindSystemOptions, 0, request.Data);
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandleSystemOptionsUp(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes record = scale.Store().Get(kKindSystemOptions, 0).value_or(TMyBytes(kRecordSize, 0));
    return {scale.Reply(request, kCmdSystemOptionsUp, record)};
}

// The options as an upload would export them: the header line and the record's line.
void DumpSystemOptions(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    const TSDKRAMFieldDynArray fields = TSDKSttpDeviceParamItem::SystemOptionFields();
    const auto count = static_cast<int32_t>(fields.size());
    std::u16string text = TSDKSttpCustomItem::GetExportHeaderLine(fields, count) + u"\r\n";
    for (const auto& [key, record] : records)
        text += TSDKSttpCustomItem::RecordToExportLine(record, fields, count, 0, kCodePageUTF8) + u"\r\n";
    WriteDumpFile(folder / "system-options.txt", EncodeText(text, kCodePageUTF8));
}

}  // namespace

SCALESIM_DUMP_WRITER(kKindSystemOptions, "system-options", DumpSystemOptions);
SCALESIM_HANDLER(kCmdSystemOptionsDown, HandleSystemOptionsDown);
SCALESIM_HANDLER(kCmdSystemOptionsUp, HandleSystemOptionsUp);

}  // namespace scalink::sim
