// How the emulated scale keeps labels: formats and backgrounds as pages, label files as their payload,
// each under its label number; and the bookkeeping of label file blocks, whose 8-bit numbers wrap
// after 255 in both directions.
#pragma once

#include "tools/scalesim/record_store.h"

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>
#include <set>

namespace scalink::sim {

inline constexpr int32_t kKindLabelFormat = SDK_DT_LABEL;
inline constexpr int32_t kKindLabelBackGround = SDK_DT_LABEL_BACKGROUND;
inline constexpr int32_t kKindLabelFile = SDK_DT_LABEL_FILE;
// Working state (negative kinds are never dumped): a label file being received (block count, next
// block, blocks so far) and the block last sent of each label file.
inline constexpr int32_t kKindLabelFileIncoming = -SDK_DT_LABEL_FILE;
inline constexpr int32_t kKindLabelFileCursor = -SDK_DT_LABEL_FILE - 1;

// Takes one block of a label file download. A header block ("ZEL_LB_NB_1.0" and the block count)
// starts the label's file afresh; the other blocks must come in order, a repeat of the last one
// being taken again. With the last block the payload is kept under kKindLabelFile. False for a
// block out of order, one without a header block before it, or one shorter than 512 bytes.
bool ReceiveLabelFileBlock(TSimRecordStore& Store, uint32_t Label, uint8_t PackageNO, const TMyBytes& Data);

// The block asked for by its 8-bit number: the next one after the block last sent, a repeat of that
// one, or, past the file's end, counted again from the start. None when the label has no file or the
// number names no block of it.
std::optional<TMyBytes> SendLabelFileBlock(TSimRecordStore& Store, uint32_t Label, uint8_t PackageNO);

// Label numbers that have a format, a background or a label file.
std::set<uint32_t> StoredLabels(const TSimRecordStore& Store);

}  // namespace scalink::sim
