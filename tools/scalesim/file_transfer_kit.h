// The scale side of files that arrive in chunks. A scale keeps one file per data kind (key 0 of the
// kind); a file on its way is kept under PendingKind(kind) and becomes the file held once it is
// complete (and, where the transfer closes with an MD5, checked), so a broken transfer never
// replaces the file held.
#pragma once

#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace scalink::sim {

// Error reasons of the file transfers.
inline constexpr uint8_t kReasonFileSize = 2;    // a file size the scale does not take
inline constexpr uint8_t kReasonFileChunk = 3;   // a chunk out of place, of the wrong length, or unannounced
inline constexpr uint8_t kReasonFileCheck = 10;  // the closing MD5 does not match what arrived

// The largest file the emulated scale takes (a stray size must not allocate gigabytes).
inline constexpr uint32_t kSimMaxFileBytes = 256u << 20;

inline int32_t PendingKind(int32_t kind)
{
    return -1 - kind;
}

// The file a scale holds for kind.
std::optional<TMyBytes> HeldFile(TSimScale& scale, int32_t kind);
void HoldFile(TSimScale& scale, int32_t kind, TMyBytes file);
// Calls look with the file held for kind, without a copy; false when there is none.
bool ViewHeldFile(TSimScale& scale, int32_t kind, const std::function<void(const TMyBytes& file)>& look);

// Starts a file of size bytes on its way (zeros until its chunks arrive).
void StartPendingFile(TSimScale& scale, int32_t kind, uint32_t size);
// Copies a chunk into the file on its way at offset; false when no file is on its way or the chunk
// is not exactly the bytes that belong there (chunkSize of them, fewer only at the file's end).
bool PutPendingChunk(TSimScale& scale, int32_t kind, uint64_t offset, const uint8_t* bytes, size_t length,
                     size_t chunkSize);
// Size of the file on its way, if there is one.
std::optional<size_t> PendingSize(TSimScale& scale, int32_t kind);
// Keeps the file on its way under the kinds given; false when none is on its way or expectedMd5 is
// given and differs from its digest.
bool CommitPendingFile(TSimScale& scale, int32_t kind, const std::vector<int32_t>& into,
                       const std::string* expectedMd5 = nullptr);

// The success answer echoing a chunk number in four little-endian data bytes.
TMyBytes EchoChunk(const TSimScale& scale, const TSimRequest& request, uint32_t number);

// Size packet (4 bytes, big-endian), 1024-byte chunks numbered by Param from 1, and the MD5 text in
// the packet after the last chunk; sizes outside [minSize, maxSize] are refused (maxSize 0: none).
TSimHandler FirmwareFileHandler(int32_t kind, uint32_t minSize, uint32_t maxSize);

// Packet 0 (little-endian 0 and the size), then chunk k as k and the bytes from (k - 1) * 1024. The
// complete file is kept under every kind of into (one command may serve several data types).
TSimHandler HeaderChunksHandler(std::vector<int32_t> into);

// Forgets the files of every kind given (and what is on its way) and confirms.
TSimHandler ForgetFiles(std::vector<int32_t> kinds);

}  // namespace scalink::sim
