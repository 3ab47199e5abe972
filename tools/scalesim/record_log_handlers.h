// The record logs a scale keeps (sales, price changes, operation log): records in log order under
// their data-type code, answered in batches of whole records.
#pragma once

#include "tools/scalesim/handler_table.h"

#include <cstddef>
#include <cstdint>

namespace scalink::sim {

// Store kinds: the data-type codes. The price-change log is kept in both record forms, 24 (32
// bytes) and 45 (256 bytes); one delete clears both.
inline constexpr int32_t kKindSales = 17;
inline constexpr int32_t kKindOperationLog = 21;
inline constexpr int32_t kKindPriceChanges = 24;
inline constexpr int32_t kKindPriceChanges45 = 45;

// Records per upload answer of each log. Chosen so that none divides 8000, the cap of the
// library's uploads, which then falls inside an answer.
inline constexpr size_t kSalesPerAnswer = 7;
inline constexpr size_t kLogRecordsPerAnswer = 30;
inline constexpr size_t kPriceChanges45PerAnswer = 3;

// Answers batch Param with records Param * perAnswer ... of kind in key order; an answer without
// records once the log is exhausted.
TSimHandler RecordBatchUpload(int32_t kind, size_t perAnswer);

}  // namespace scalink::sim
