// The scale side of the PLU extensions: PLU extras kept by PLU number, trays by their ID (four to a
// packet, counted first on upload), advance barcodes by their number (100 to 150) and the point-PLU
// list by position.
#include "items/commodity/advance_barcode_item.h"
#include "items/commodity/plu_extra_item.h"
#include "items/commodity/point_plu_item.h"
#include "items/commodity/tray_item.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindPLUExtra = SDK_DT_PLU_EXTRA;
constexpr int32_t kKindTray = SDK_DT_TRAY;
constexpr int32_t kKindAdvanceBarcode = SDK_DT_ADVANCE_BARCODE;
constexpr int32_t kKindPointPLU = SDK_DT_POINT_PLU;
constexpr uint8_t kReasonBadRecord = 1;
// Two bytes put before the length-prefixed values of each advance-barcode upload answer; the
// download handler likewise skips the first two bytes of its payload.
constexpr uint8_t kAdvanceBarcodeLead[] = {0x00, 0x96};

// Keys PLU-extra records by their first four bytes read big-endian; it is passed to
// KeyedTableDownload below.
uint32_t PLUNumberKey(const TSimScale&, const TMyBytes& record)
{
    return ReadBE32(record, 0);
}

// ---- trays ----

std::vector<TMyBytes> HandleTrayDown(TSimScale& scale, const TSimRequest& request)
{
    // Only whole tray records are read; a trailing partial record is ignored, and an empty payload
    // stores nothing but is still confirmed.
    for (size_t offset = 0; offset + kTrayRecordSize <= request.Data.size(); offset += kTrayRecordSize) {
        const auto first = request.Data.begin() + static_cast<ptrdiff_t>(offset);
        TMyBytes record(first, first + kTrayRecordSize);
        // A slot of zeros holds no tray.
        if (std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0; })) continue;
        // The tray ID is the record's first four bytes, big-endian; a later tray with the same ID
        // replaces the earlier one in the store.
        const uint32_t id = ReadBE32(record, 0);
        scale.Store().Put(kKindTray, id, std::move(record));
    }
    return {scale.Success(request)};
}

// Request 0 gets the number of trays; request q the trays 4 (q - 1) to 4 (q - 1) + 3.
std::vector<TMyBytes> HandleTrayUp(TSimScale& scale, const TSimRequest& request)
{
    const TSimRecordStore::TRecords trays = scale.Store().Records(kKindTray);
    const uint16_t q = request.Head.Param;
    if (q == 0) {
        // The count is capped at 0xFFFF so that it fits the two big-endian bytes of the answer.
        const auto count = static_cast<uint16_t>(std::min<size_t>(trays.size(), 0xFFFF));
        return {scale.Reply(request, kCmdTrayUp,
                            {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)})};
    }
    // The page always has room for kTraysPerPacket records and starts zero-filled, so slots past
    // the last tray stay all zeros, the same form the download skips as empty.
    TMyBytes page(static_cast<size_t>(kTrayRecordSize * kTraysPerPacket), 0);
    // q is nonzero here, so q - 1 cannot wrap. With four trays to a packet, q = 3 gives first = 8,
    // and positions 8 to 11 fill slots 0 to 3.
    const size_t first = size_t{q - 1u} * kTraysPerPacket;
    size_t position = 0;
    for (const auto& [id, record] : trays) {
        if (position >= first && position < first + kTraysPerPacket) {
            // A record longer than kTrayRecordSize is cut to that size; a shorter one leaves the
            // rest of its slot zero.
            std::copy_n(record.begin(), std::min<size_t>(record.size(), kTrayRecordSize),
                        page.begin() + static_cast<ptrdiff_t>((position - first) * kTrayRecordSize));
        }
        ++position;
    }
    return {scale.Reply(request, kCmdTrayUp, page)};
}

// ---- advance barcodes ----

// The values of the packet are numbered from its Param on.
std::vector<TMyBytes> HandleAdvanceBarcodeDown(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes& data = request.Data;
    if (data.size() < 2) return {scale.Error(request, kReasonBadRecord)};
    uint32_t number = request.Head.Param;
    // After the two skipped bytes, each value is a two-byte big-endian length followed by that
    // many bytes. For example, data 00 00 00 02 41 42 00 00 with Param 100 stores the two bytes
    // under 100 and an empty value under 101.
    for (size_t offset = 2; offset < data.size(); ++number) {
        // A length field or value that is cut short refuses the packet with reason 1, but the
        // values stored before it remain.
        if (offset + 2 > data.size()) return {scale.Error(request, kReasonBadRecord)};
        const size_t length = size_t{data[offset]} << 8 | data[offset + 1];
        offset += 2;
        if (offset + length > data.size()) return {scale.Error(request, kReasonBadRecord)};
        const auto value = data.begin() + static_cast<ptrdiff_t>(offset);
        scale.Store().Put(kKindAdvanceBarcode, number,
                          TMyBytes(value, value + static_cast<ptrdiff_t>(length)));
        offset += length;
    }
    return {scale.Success(request)};
}

// The values from number Param on (empty where none is kept), as many as fit 1024 bytes.
std::vector<TMyBytes> HandleAdvanceBarcodeUp(TSimScale& scale, const TSimRequest& request)
{
    TMyBytes payload(std::begin(kAdvanceBarcodeLead), std::end(kAdvanceBarcodeLead));
    // last is the highest number served; a Param above it yields an answer holding only the two
    // lead bytes.
    const uint32_t last = kAdvanceBarcodeFirstNumber + kAdvanceBarcodeCount - 1;
    for (uint32_t number = request.Head.Param; number <= last; ++number) {
        // A number with nothing kept is answered as a zero length.
        const TMyBytes value = scale.Store().Get(kKindAdvanceBarcode, number).value_or(TMyBytes{});
        // A value is added only if its two length bytes and its bytes still fit
        // kAdvanceBarcodePacketSize; the first one that does not fit ends the answer.
        if (payload.size() + 2 + value.size() > static_cast<size_t>(kAdvanceBarcodePacketSize)) break;
        payload.push_back(static_cast<uint8_t>(value.size() >> 8));
        payload.push_back(static_cast<uint8_t>(value.size()));
        payload.insert(payload.end(), value.begin(), value.end());
    }
    // The answer carries the success command rather than the upload command, with the payload
    // attached.
    return {scale.Reply(request, kCmdSuccess, payload)};
}

// ---- point PLUs ----

std::vector<TMyBytes> HandlePointPLUDown(TSimScale& scale, const TSimRequest& request)
{
    // Param counts packets, so packet p fills positions from p * kPointPLUsPerPacket on; packet 0
    // begins a new list and clears the old one first.
    const uint32_t first = uint32_t{request.Head.Param} * kPointPLUsPerPacket;
    if (first == 0) scale.Store().Clear(kKindPointPLU);
    // Each four-byte value is stored at its position; a trailing partial value is dropped.
    for (size_t k = 0; k + 4 <= request.Data.size(); k += 4) {
        const auto value = request.Data.begin() + static_cast<ptrdiff_t>(k);
        scale.Store().Put(kKindPointPLU, first + static_cast<uint32_t>(k / 4), TMyBytes(value, value + 4));
    }
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdPLUExtraDown, KeyedTableDownload(kKindPLUExtra, PLUNumberKey));
SCALESIM_HANDLER(kCmdPLUExtraUp, KeyedTableUpload(kKindPLUExtra));
SCALESIM_HANDLER(kCmdPLUExtraDelete, ClearTable(kKindPLUExtra));
// The PLU-extra table is registered under count slot 14.
SCALESIM_COUNT_SLOT(14, kKindPLUExtra);

SCALESIM_HANDLER(kCmdTrayDown, HandleTrayDown);
SCALESIM_HANDLER(kCmdTrayUp, HandleTrayUp);
SCALESIM_HANDLER(kCmdTrayDelete, ClearTable(kKindTray));

SCALESIM_HANDLER(kCmdAdvanceBarcodeDown, HandleAdvanceBarcodeDown);
SCALESIM_HANDLER(kCmdAdvanceBarcodeUp, HandleAdvanceBarcodeUp);

SCALESIM_HANDLER(kCmdPointPLUDown, HandlePointPLUDown);

}  // namespace scalink::sim
