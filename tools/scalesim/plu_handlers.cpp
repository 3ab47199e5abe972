// The scale's PLU table: 512-byte records kept by PLU number, read with the layout the scale's
// firmware uses (board type and version of its identity), answered by position on upload.
#include "items/commodity/plu_item.h"
#include "items/commodity/plu_layout.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

#include <array>

namespace scalink::sim {

namespace {

// The store's kind for PLU records: their data-type code.
constexpr int32_t kPLUStoreKind = SDK_DT_PLU;

// Reasons of the scale's error answers.
constexpr uint8_t kReasonBadRecord = 1;
constexpr uint8_t kReasonNoRecord = 3;
constexpr uint8_t kReasonNoLayout = 5;

// Board types 1 and 2 store 8-digit PLU numbers from firmware 0x1500 on, 101 and 102 from 0x2100
// on, 6-digit numbers before; other boards have no PLU table.
TPLULayout FirmwareLayout(TSimScale::TBoard board)
{
    struct TBoard {
        uint8_t Type;
        uint16_t EightDigitsFrom;
    };
    static constexpr std::array<TBoard, 4> kBoards = {{{1, 0x1500}, {2, 0x1500}, {101, 0x2100}, {102, 0x2100}}};
    for (const TBoard& known : kBoards) {
        if (known.Type == board.Type) {
            return board.Version >= known.EightDigitsFrom ? TPLULayout::Digits8 : TPLULayout::Digits6;
        }
    }
    return TPLULayout::None;
}

uint32_t PLUNumberOf(const uint8_t* record, TPLULayout layout)
{
    if (layout == TPLULayout::Digits8) {
        return uint32_t{record[0]} << 24 | uint32_t{record[1]} << 16 | uint32_t{record[2]} << 8 | record[3];
    }
    uint32_t number = 0;
    for (int i = 0; i < 3; ++i) number = number * 100 + (record[i] >> 4) * 10 + (record[i] & 0x0F);
    return number;
}

std::vector<TMyBytes> HandlePLUDown(TSimScale& scale, const TSimRequest& request)
{
    const TPLULayout layout = FirmwareLayout(scale.Board());
    if (layout == TPLULayout::None) return {scale.Error(request, kReasonNoLayout)};
    if (request.Data.size() < static_cast<size_t>(kPLURecordSize)) return {scale.Error(request, kReasonBadRecord)};
    const uint32_t number = PLUNumberOf(request.Data.data(), layout);
    scale.Store().PutCopy(kPLUStoreKind, number, request.Data.data(), kPLURecordSize);
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandlePLUUp(TSimScale& scale, const TSimRequest& request)
{
    const std::optional<TMyBytes> record = scale.Store().At(kPLUStoreKind, request.Head.Param);
    if (!record) return {scale.Error(request, kReasonNoRecord)};
    return {scale.Reply(request, kCmdPLUUp, *record)};
}

std::vector<TMyBytes> HandlePLUDelete(TSimScale& scale, const TSimRequest& request)
{
    scale.Store().Clear(kPLUStoreKind);
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdPLUDown, HandlePLUDown);
SCALESIM_HANDLER(kCmdPLUUp, HandlePLUUp);
SCALESIM_HANDLER(kCmdPLUDelete, HandlePLUDelete);
SCALESIM_COUNT_SLOT(0, kPLUStoreKind);

}  // namespace scalink::sim
