// Pieces the table handlers of the emulated scale share: the scale's PLU-number digits, numbers in
// request payloads, and generic handlers for tables kept as slots or as records by key.
#pragma once

#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

#include <cstdint>

namespace scalink::sim {

// 6 or 8 as the library works it out from the scale's board type and version; -1 for none.
int32_t ScaleLFCodeDigits(const TSimScale& scale);

// Big-endian or little-endian number at offset; bytes beyond data count as zero.
uint32_t ReadBE32(const TMyBytes& data, size_t offset);
uint32_t ReadLE32(const TMyBytes& data, size_t offset);
void AppendLE32(TMyBytes& data, uint32_t value);
void AppendBE32(TMyBytes& data, uint32_t value);

// An answer frame with another package number (header checksum kept right).
TMyBytes WithPackageNO(TMyBytes frame, uint8_t packageNO);

// A table of count slots of slotSize bytes, perPacket slots to a packet, kept under kind with the
// slot number (0-based) as key. The download stores each slot of packet Param that lies in the
// table; the upload answers packet Param with a full packet of slots, zeros where none is kept
// (also beyond the table's end).
struct TSlotTableShape {
    int32_t Kind;
    size_t SlotSize;
    size_t PerPacket;
    size_t Count;
};
TSimHandler SlotTableDownload(TSlotTableShape shape);
TSimHandler SlotTableUpload(TSlotTableShape shape);

// Records kept by a key taken from the record itself; the upload answers record number Param in
// key order, or with error reason 1 when there is none.
using TRecordKey = uint32_t (*)(const TSimScale& scale, const TMyBytes& record);
TSimHandler KeyedTableDownload(int32_t kind, TRecordKey key);
TSimHandler KeyedTableUpload(int32_t kind);
// A file sent in numbered chunks, kept under kind with key 0 once complete: packet 0 announces the
// size and starts a new file, packet k carries the 1024 bytes from 1024 (k - 1); the answer echoes
// the packet number from the payload, little-endian (HeaderChunksHandler of file_transfer_kit.h).
TSimHandler ChunkedFileDownload(int32_t kind);

// Forgets every record of kind and confirms.
TSimHandler ClearTable(int32_t kind);

}  // namespace scalink::sim
