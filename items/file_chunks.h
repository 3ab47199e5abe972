// Pieces of the chunked file transfers (firmware, fonts, images, files): chunk counts, the 32-bit
// numbers inside packet data, and chunks read from a stream straight into a packet's data.
#pragma once

#include "support/my_types.h"

#include <cstdint>

namespace scalink {

class TStream;

// The chunk size of the firmware-style files and of the header-and-chunks family.
inline constexpr int32_t kFileChunkSize = 1024;

// Chunks of ChunkSize bytes that Size bytes need (the last one may be shorter); 0 for 0 bytes.
int64_t ChunkCount(int64_t Size, int64_t ChunkSize);

void AppendLE32(TMyBytes& Data, uint32_t Value);
void AppendBE32(TMyBytes& Data, uint32_t Value);
// The number at Data[Offset..Offset+3]; 0 when fewer than four bytes lie there.
uint32_t ReadLE32(const TMyBytes& Data, size_t Offset = 0);
uint32_t ReadBE32(const TMyBytes& Data, size_t Offset = 0);

// The size of a file that is sent with a 32-bit size field and chunk numbers; std::length_error
// when it does not fit (with room for one more chunk, so no count derived from it overflows).
int32_t TransferFileSize(const TStream& Stream);

// Appends up to Count bytes of Stream from Offset (fewer at its end) to Data; returns how many.
int64_t AppendStreamBytes(TMyBytes& Data, TStream& Stream, int64_t Offset, int64_t Count);

}  // namespace scalink
