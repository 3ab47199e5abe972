/*
 * Packs a definition into the payload and cuts it into transfer blocks behind the header block. On
 * the way back it checks the announced lengths before and after inflating. Building throws when
 * the payload would exceed the 16-bit block count; reading returns std::nullopt and names the
 * reason through Fail.
 */
#include "label/label_file_payload.h"

#include "label/zlib_stream.h"

#include <algorithm>
#include <stdexcept>

namespace scalink {

namespace {

// Most significant byte first: bytes 00 00 00 00 00 00 03 E8 read as 1000.
uint64_t ReadBE64(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | p[i];
    return value;
}

// Walks from p[7] down, so p[0] ends up as the least significant byte.
uint64_t ReadLE64(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

void Fail(std::string* Why, const char* Reason)
{
    if (Why) *Why = Reason;
}

}  // namespace

TMyBytes MakeLabelFilePayload(const uint8_t* Definition, size_t Size)
{
    const TMyBytes compressed = DeflateZlib(Definition, Size, 9);
    // The length counts the 16 header bytes: 984 compressed bytes make a 1000-byte payload. The
    // limit is 65534 x 512 = 33,553,408.
    const uint64_t length = kLabelFilePayloadHeaderSize + compressed.size();
    if (length > static_cast<uint64_t>(kMaxLabelFilePayload))
        throw std::length_error("the label definition file is too large for a label file");
    TMyBytes payload(static_cast<size_t>(length));
    // Byte i holds the payload length big-endian, and byte 8 + i holds the definition size
    // little-endian.
    for (int i = 0; i < 8; ++i) {
        payload[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (56 - 8 * i));
        payload[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(static_cast<uint64_t>(Size) >> (8 * i));
    }
    std::copy(compressed.begin(), compressed.end(), payload.begin() + kLabelFilePayloadHeaderSize);
    return payload;
}

int32_t LabelFileBlockCount(int64_t PayloadLength)
{
    // Rounds up and adds the header block: 1000 bytes give 2 + 1 = 3, while 0 or a negative length
    // gives 1.
    const int64_t blocks = (std::max<int64_t>(PayloadLength, 0) + kLabelFileBlockSize - 1) / kLabelFileBlockSize;
    return static_cast<int32_t>(std::min<int64_t>(blocks + 1, INT32_MAX));
}

TMyBytes LabelFileHeaderBlock(int32_t BlockCount)
{
    TMyBytes block(kLabelFileBlockSize, 0);
    std::copy(kLabelFileMagic.begin(), kLabelFileMagic.end(), block.begin());
    // The count follows the 13-byte magic, high byte first, so 3 blocks write 00 03 at offsets 13
    // and 14.
    block[kLabelFileMagic.size()] = static_cast<uint8_t>(BlockCount >> 8);
    block[kLabelFileMagic.size() + 1] = static_cast<uint8_t>(BlockCount);
    return block;
}

TMyBytes LabelFileBlock(const TMyBytes& Payload, int32_t Number)
{
    // Number 0 or below yields the header block, counted from this payload.
    if (Number <= 0) return LabelFileHeaderBlock(LabelFileBlockCount(static_cast<int64_t>(Payload.size())));
    TMyBytes block(kLabelFileBlockSize, 0);
    // Block 2 starts at byte 512. A block past the payload stays all zeros, and the last block is
    // zero-padded.
    const size_t start = static_cast<size_t>(Number - 1) * kLabelFileBlockSize;
    if (start < Payload.size()) {
        const size_t count = std::min<size_t>(kLabelFileBlockSize, Payload.size() - start);
        std::copy_n(Payload.begin() + static_cast<std::ptrdiff_t>(start), count, block.begin());
    }
    return block;
}

std::optional<int64_t> LabelFilePayloadLength(const uint8_t* Block, size_t Size)
{
    if (Size < 8) return std::nullopt;
    const uint64_t length = ReadBE64(Block);
    if (length < static_cast<uint64_t>(kLabelFilePayloadHeaderSize) ||
        length > static_cast<uint64_t>(kMaxLabelFilePayload))
        return std::nullopt;
    return static_cast<int64_t>(length);
}

std::optional<TMyBytes> UnpackLabelFilePayload(const TMyBytes& Payload, std::string* Why)
{
    if (Payload.size() < static_cast<size_t>(kLabelFilePayloadHeaderSize)) {
        Fail(Why, "the payload is shorter than its own header");
        return std::nullopt;
    }
    // A payload with extra or missing bytes fails here, before anything is inflated.
    if (ReadBE64(Payload.data()) != Payload.size()) {
        Fail(Why, "the payload length does not match the payload");
        return std::nullopt;
    }
    const uint64_t claimed = ReadLE64(Payload.data() + 8);
    // The announced size is capped before it becomes the inflate limit.
    if (claimed > kMaxLabelDefinitionBytes) {
        Fail(Why, "the announced definition length is beyond any label definition file");
        return std::nullopt;
    }
    TMyBytes definition;
    const TInflateResult result =
        InflateZlib(Payload.data() + kLabelFilePayloadHeaderSize, Payload.size() - kLabelFilePayloadHeaderSize,
                    static_cast<size_t>(claimed), definition);
    if (result == TInflateResult::irTooLarge) {
        Fail(Why, "the compressed definition is longer than announced");
        return std::nullopt;
    }
    if (result != TInflateResult::irOk) {
        Fail(Why, "the compressed definition is corrupt or cut short");
        return std::nullopt;
    }
    // Inflating stops with irTooLarge past the limit, so only a short result is left to catch
    // here.
    if (definition.size() != claimed) {
        Fail(Why, "the compressed definition is shorter than announced");
        return std::nullopt;
    }
    return definition;
}

}  // namespace scalink
