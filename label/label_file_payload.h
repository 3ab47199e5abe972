// The label file a scale keeps beside a label's format and background: the label definition file,
// byte for byte, compressed into one payload that travels in 512-byte blocks after a header block.
//
//   payload: 8 bytes payload length (these 8 included), big-endian; 8 bytes length of the definition,
//            little-endian; the definition as one zlib stream at level 9.
//   header block: "ZEL_LB_NB_1.0", the block count (header included) as 16 bits big-endian, zeros.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scalink {

inline constexpr std::string_view kLabelFileMagic = "ZEL_LB_NB_1.0";
constexpr int32_t kLabelFileBlockSize = 512;
constexpr int32_t kLabelFilePayloadHeaderSize = 16;
// The header block counts blocks in 16 bits, which bounds the payload.
constexpr int32_t kMaxLabelFileBlocks = 65535;
constexpr int64_t kMaxLabelFilePayload = int64_t{kMaxLabelFileBlocks - 1} * kLabelFileBlockSize;
// What an unpacked definition may grow to; real ones are a few kilobytes to a few megabytes.
constexpr size_t kMaxLabelDefinitionBytes = size_t{256} << 20;

// The payload of a definition file's bytes. Throws std::length_error when the compressed definition
// would need more blocks than the header can count.
TMyBytes MakeLabelFilePayload(const uint8_t* Definition, size_t Size);

// Blocks of a payload of that length, the header block included: ceil(length / 512) + 1.
int32_t LabelFileBlockCount(int64_t PayloadLength);
TMyBytes LabelFileHeaderBlock(int32_t BlockCount);
// Block Number of the transfer: 0 the header block, from 1 on the payload's bytes from
// (Number - 1) x 512, zero after the payload's end.
TMyBytes LabelFileBlock(const TMyBytes& Payload, int32_t Number);

// The payload length announced at the start of the first payload block (big-endian), or none when it
// is below the payload's own header or beyond what a label file may hold.
std::optional<int64_t> LabelFilePayloadLength(const uint8_t* Block, size_t Size);

// The definition a payload carries; none (with a reason for a person in *Why) when the lengths or the
// zlib stream do not hold together: a payload length that is not the payload's size, a stream that is
// corrupt or cut short, or one that inflates to more or fewer bytes than announced.
std::optional<TMyBytes> UnpackLabelFilePayload(const TMyBytes& Payload, std::string* Why = nullptr);

}  // namespace scalink
