/*
 * Carries label file transfers over the record store in both directions. A download is built up
 * block by block in a working record under a negative kind, then moved to kKindLabelFile when its
 * last block arrives. An upload keeps a cursor of the last block sent, so that 8-bit block numbers
 * past 255 still point at the right block. The incoming record is an 8-byte big-endian header
 * (block count, then next expected block) followed by the blocks kept so far; the cursor is one
 * big-endian 32-bit block index.
 */
#include "tools/scalesim/label_store.h"

#include "label/label_file_payload.h"

#include <algorithm>

namespace scalink::sim {

namespace {

// Bytes before the kept blocks in an incoming record: the block count at offset 0 and the next
// expected block at offset 4.
constexpr size_t kIncomingHeader = 8;

// The caller must provide four bytes from Offset.
uint32_t BE32(const TMyBytes& Data, size_t Offset)
{
    return uint32_t{Data[Offset]} << 24 | uint32_t{Data[Offset + 1]} << 16 | uint32_t{Data[Offset + 2]} << 8 |
           Data[Offset + 3];
}

void PutBE32(TMyBytes& Data, size_t Offset, uint32_t Value)
{
    for (int i = 0; i < 4; ++i) Data[Offset + static_cast<size_t>(i)] = static_cast<uint8_t>(Value >> (24 - 8 * i));
}

// Callers check first that the block is a full block long, so the magic comparison stays inside
// Data.
bool IsHeaderBlock(uint8_t PackageNO, const TMyBytes& Data)
{
    return PackageNO == 0 && std::equal(kLabelFileMagic.begin(), kLabelFileMagic.end(), Data.begin());
}

}  // namespace

bool ReceiveLabelFileBlock(TSimRecordStore& Store, uint32_t Label, uint8_t PackageNO, const TMyBytes& Data)
{
    constexpr auto kBlock = static_cast<size_t>(kLabelFileBlockSize);
    if (Data.size() < kBlock) return false;
    if (IsHeaderBlock(PackageNO, Data)) {
        // A big-endian 16-bit count that includes the header block itself: a count of 3 means data
        // blocks 1 and 2 follow, and a count under 2 would leave no data block.
        const uint32_t total = uint32_t{Data[kLabelFileMagic.size()]} << 8 | Data[kLabelFileMagic.size() + 1];
        if (total < 2) return false;
        TMyBytes incoming(kIncomingHeader, 0);
        PutBE32(incoming, 0, total);
        PutBE32(incoming, 4, 1);
        Store.Put(kKindLabelFileIncoming, Label, std::move(incoming));
        return true;
    }
    std::optional<TMyBytes> incoming = Store.Get(kKindLabelFileIncoming, Label);
    if (!incoming || incoming->size() < kIncomingHeader) return false;
    const uint32_t total = BE32(*incoming, 0), next = BE32(*incoming, 4);
    // With next at 5, a second block 4 is acknowledged but not appended again. The 8-bit casts let
    // block 256 arrive as 0 and still match, though a block 0 that begins with the magic is taken
    // as a new header above.
    if (PackageNO == static_cast<uint8_t>(next - 1) && next > 1) return true;  // a repeat: already kept
    if (PackageNO != static_cast<uint8_t>(next)) return false;
    // Only the first full block of Data is kept; any bytes after it are dropped.
    incoming->insert(incoming->end(), Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(kBlock));
    PutBE32(*incoming, 4, next + 1);
    if (next + 1 < total) {
        Store.Put(kKindLabelFileIncoming, Label, std::move(*incoming));
        return true;
    }
    // Complete: the payload without the zero fill of its last block, as far as its length says.
    TMyBytes payload(incoming->begin() + kIncomingHeader, incoming->end());
    // When the payload gives no length, or one longer than what arrived, all the received bytes
    // are kept.
    if (const auto length = LabelFilePayloadLength(payload.data(), payload.size());
        length && static_cast<size_t>(*length) <= payload.size())
        payload.resize(static_cast<size_t>(*length));
    Store.Erase(kKindLabelFileIncoming, Label);
    Store.Put(kKindLabelFile, Label, std::move(payload));
    return true;
}

std::optional<TMyBytes> SendLabelFileBlock(TSimRecordStore& Store, uint32_t Label, uint8_t PackageNO)
{
    const std::optional<TMyBytes> payload = Store.Get(kKindLabelFile, Label);
    if (!payload) return std::nullopt;
    const auto total = static_cast<uint32_t>(LabelFileBlockCount(static_cast<int64_t>(payload->size())));
    const std::optional<TMyBytes> cursor = Store.Get(kKindLabelFileCursor, Label);
    // Without a cursor, or with one of the wrong size, counting starts from block 0.
    const uint32_t last = cursor && cursor->size() == 4 ? BE32(*cursor, 0) : 0;
    // The first block at or after the last one sent whose low 8 bits match.
    uint32_t block = last + static_cast<uint8_t>(PackageNO - static_cast<uint8_t>(last));
    if (block >= total) block = PackageNO;
    if (block >= total) return std::nullopt;
    TMyBytes mark(4, 0);
    PutBE32(mark, 0, block);
    // The cursor moves even on a repeat, so the following request is counted on from this block.
    Store.Put(kKindLabelFileCursor, Label, std::move(mark));
    return LabelFileBlock(*payload, static_cast<int32_t>(block));
}

std::set<uint32_t> StoredLabels(const TSimRecordStore& Store)
{
    std::set<uint32_t> labels;
    for (int32_t kind : {kKindLabelFormat, kKindLabelBackGround, kKindLabelFile})
        for (const auto& entry : Store.Records(kind)) labels.insert(entry.first);
    return labels;
}

}  // namespace scalink::sim
