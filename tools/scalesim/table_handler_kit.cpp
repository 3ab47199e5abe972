/*
 * Shared helpers for the emulated scale's table handlers. It reads and writes 32-bit numbers,
 * restamps a reply's package number and checksum, and builds handler closures over a record store
 * kind. Slot tables map packet Param to a block of slot keys. Keyed tables index records by a key
 * taken from each record.
 */
#include "tools/scalesim/table_handler_kit.h"

#include "tools/scalesim/file_transfer_kit.h"

#include "items/custom_item.h"

#include <algorithm>

namespace scalink::sim {

int32_t ScaleLFCodeDigits(const TSimScale& scale)
{
    const TSDKSttpDeviceInfo info = scale.DeviceInfo();
    // The two version bytes form one 16-bit number: AVersion {2, 5} gives 0x0205.
    return TSDKSttpCustomItem::LFCodeCountFor(info.ABoardType,
                                              static_cast<uint16_t>(info.AVersion[0] << 8 | info.AVersion[1]));
}

namespace {

// Reads past the end give 0, so a short payload reads as zero-padded.
uint8_t ByteAt(const TMyBytes& data, size_t offset) { return offset < data.size() ? data[offset] : 0; }

}  // namespace

uint32_t ReadBE32(const TMyBytes& data, size_t offset)
{
    uint32_t value = 0;
    // Bytes 12 34 56 78 give 0x12345678 here; ReadLE32 builds the same bytes from the last one
    // down and gives 0x78563412.
    for (size_t k = 0; k < 4; ++k) value = value << 8 | ByteAt(data, offset + k);
    return value;
}

uint32_t ReadLE32(const TMyBytes& data, size_t offset)
{
    uint32_t value = 0;
    for (size_t k = 4; k-- > 0;) value = value << 8 | ByteAt(data, offset + k);
    return value;
}

void AppendLE32(TMyBytes& data, uint32_t value)
{
    // 0x12345678 appends 78 56 34 12; AppendBE32 appends 12 34 56 78.
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendBE32(TMyBytes& data, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(value >> shift));
}

TMyBytes WithPackageNO(TMyBytes frame, uint8_t packageNO)
{
    // A frame shorter than the header comes back unchanged.
    if (frame.size() < kSttpHeaderSize) return frame;
    frame[6] = packageNO;
    uint8_t sum = 0;
    // Byte 13 is the sum of bytes 0 to 12 modulo 256. It is recomputed after byte 6 changes so
    // that it covers the new number.
    for (size_t k = 0; k < 13; ++k) sum = static_cast<uint8_t>(sum + frame[k]);
    frame[13] = sum;
    return frame;
}

TSimHandler SlotTableDownload(TSlotTableShape shape)
{
    return [shape](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        // With PerPacket 10, Param 3 covers slots 30 to 39; slots at or past Count are not stored.
        const size_t first = size_t{request.Head.Param} * shape.PerPacket;
        for (size_t k = 0; k < shape.PerPacket && first + k < shape.Count; ++k) {
            const size_t offset = k * shape.SlotSize;
            // The payload ends the loop early. A last partial slot is padded with zeros to
            // SlotSize.
            if (offset >= request.Data.size()) break;
            TMyBytes slot(shape.SlotSize, 0);
            std::copy_n(request.Data.begin() + static_cast<ptrdiff_t>(offset),
                        std::min(shape.SlotSize, request.Data.size() - offset), slot.begin());
            scale.Store().Put(shape.Kind, static_cast<uint32_t>(first + k), std::move(slot));
        }
        return {scale.Success(request)};
    };
}

TSimHandler SlotTableUpload(TSlotTableShape shape)
{
    return [shape](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const size_t first = size_t{request.Head.Param} * shape.PerPacket;
        TMyBytes data;
        // Always PerPacket slots, even past Count, so every answer has the same length.
        for (size_t k = 0; k < shape.PerPacket; ++k) {
            const auto slot = scale.Store().Get(shape.Kind, static_cast<uint32_t>(first + k));
            TMyBytes bytes = slot.value_or(TMyBytes(shape.SlotSize, 0));
            bytes.resize(shape.SlotSize, 0);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        return {scale.Reply(request, request.Head.CMD, data)};
    };
}

TSimHandler KeyedTableDownload(int32_t kind, TRecordKey key)
{
    return [kind, key](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        // The same key replaces the record kept before.
        scale.Store().Put(kind, key(scale, request.Data), request.Data);
        return {scale.Success(request)};
    };
}

TSimHandler KeyedTableUpload(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const TSimRecordStore::TRecords records = scale.Store().Records(kind);
        // Param is a zero-based position among the kind's records.
        if (request.Head.Param >= records.size()) return {scale.Error(request, 1)};
        auto it = records.begin();
        std::advance(it, request.Head.Param);
        return {scale.Reply(request, request.Head.CMD, it->second)};
    };
}

TSimHandler ChunkedFileDownload(int32_t kind) { return HeaderChunksHandler({kind}); }

TSimHandler ClearTable(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        scale.Store().Clear(kind);
        return {scale.Success(request)};
    };
}

}  // namespace scalink::sim
