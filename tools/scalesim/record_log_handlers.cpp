/*
 * Serves the scale's record logs: batch uploads of sales, price changes and the operation log, a
 * four-byte sales count, and deletes of the sales or of both price-change forms. RecordBatchUpload
 * turns a store kind and a batch size into a handler. Each call of that handler takes a fresh copy
 * of the kind's records, so the batches line up only while the log is unchanged between requests.
 */
#include "tools/scalesim/record_log_handlers.h"

#include "tools/scalesim/sim_scale.h"
#include "tools/scalesim/table_handler_kit.h"

#include <iterator>

namespace scalink::sim {

TSimHandler RecordBatchUpload(int32_t kind, size_t perAnswer)
{
    return [kind, perAnswer](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const TSimRecordStore::TRecords records = scale.Store().Records(kind);
        // For example, with 7 per answer, Param 2 starts at record 14; if the log holds 14 or
        // fewer records, the answer carries no data.
        const size_t first = size_t{request.Head.Param} * perAnswer;
        TMyBytes data;
        if (first < records.size()) {
            auto it = std::next(records.begin(), static_cast<std::ptrdiff_t>(first));
            for (size_t k = 0; k < perAnswer && it != records.end(); ++k, ++it) {
                data.insert(data.end(), it->second.begin(), it->second.end());
            }
        }
        // The answer repeats the request's own command for every log.
        return {scale.Reply(request, request.Head.CMD, data)};
    };
}

namespace {

// The sales count: four big-endian bytes.
std::vector<TMyBytes> HandleSaleCount(TSimScale& scale, const TSimRequest& request)
{
    const auto count = static_cast<uint32_t>(scale.Store().Count(kKindSales));
    const TMyBytes data = {static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
                           static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
    return {scale.Reply(request, request.Head.CMD, data)};
}

// One delete clears the price-change log in both its forms.
std::vector<TMyBytes> HandleClearPriceChanges(TSimScale& scale, const TSimRequest& request)
{
    scale.Store().Clear(kKindPriceChanges);
    scale.Store().Clear(kKindPriceChanges45);
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(0x65F0, RecordBatchUpload(kKindOperationLog, kLogRecordsPerAnswer));
SCALESIM_HANDLER(0x65F1, RecordBatchUpload(kKindPriceChanges, kLogRecordsPerAnswer));
SCALESIM_HANDLER(0x65F3, RecordBatchUpload(kKindPriceChanges45, kPriceChanges45PerAnswer));
SCALESIM_HANDLER(0xD553, HandleClearPriceChanges);

SCALESIM_HANDLER(0x6553, HandleSaleCount);
SCALESIM_HANDLER(0x6554, RecordBatchUpload(kKindSales, kSalesPerAnswer));
SCALESIM_HANDLER(0xD552, ClearTable(kKindSales));
// The level-1 record memory holds the sales not yet collected.
SCALESIM_HANDLER(0xD546, ClearTable(kKindSales));

}  // namespace scalink::sim
