// The scale side of the small commodity tables: departments, custom barcodes, operators, currencies
// and the unit block.
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindDepartment = 1;
constexpr int32_t kKindUnit = 2;
constexpr int32_t kKindCustomBarcode = 4;
constexpr int32_t kKindOperator = 14;
constexpr int32_t kKindCurrency = 42;

constexpr TSlotTableShape kDepartments = {kKindDepartment, 64, 4, 99};
constexpr TSlotTableShape kCustomBarcodes = {kKindCustomBarcode, 16, 16, 51};
constexpr TSlotTableShape kCurrencies = {kKindCurrency, 64, 8, 8};
// Operators: as many as were sent, up to what the answer's package number can tell.
constexpr TSlotTableShape kOperators = {kKindOperator, 64, 16, 255};
constexpr size_t kUnitBlockBytes = 512;

// A new operator download replaces the table: packet 0 starts it afresh.
std::vector<TMyBytes> HandleOperatorDown(TSimScale& scale, const TSimRequest& request)
{
    if (request.Head.Param == 0) scale.Store().Clear(kKindOperator);
    return SlotTableDownload(kOperators)(scale, request);
}

// The package number tells how many operators the scale holds.
std::vector<TMyBytes> HandleOperatorUp(TSimScale& scale, const TSimRequest& request)
{
    const size_t count = std::min<size_t>(scale.Store().Count(kKindOperator), 255);
    std::vector<TMyBytes> answers = SlotTableUpload(kOperators)(scale, request);
    for (TMyBytes& answer : answers) answer = WithPackageNO(std::move(answer), static_cast<uint8_t>(count));
    return answers;
}

std::vector<TMyBytes> HandleUnitDown(TSimScale& scale, const TSimRequest& request)
{
    TMyBytes block = request.Data;
    block.resize(kUnitBlockBytes, 0);
    scale.Store().Put(kKindUnit, 0, std::move(block));
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandleUnitUp(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes block = scale.Store().Get(kKindUnit, 0).value_or(TMyBytes(kUnitBlockBytes, 0));
    return {scale.Reply(request, request.Head.CMD, block)};
}

}  // namespace

SCALESIM_HANDLER(0xD524, SlotTableDownload(kDepartments));
SCALESIM_HANDLER(0x6523, SlotTableUpload(kDepartments));
SCALESIM_HANDLER(0xD527, SlotTableDownload(kCustomBarcodes));
SCALESIM_HANDLER(0x6526, SlotTableUpload(kCustomBarcodes));
SCALESIM_HANDLER(0xD560, HandleOperatorDown);
SCALESIM_HANDLER(0x6560, HandleOperatorUp);
SCALESIM_HANDLER(0xD539, SlotTableDownload(kCurrencies));
SCALESIM_HANDLER(0x6539, SlotTableUpload(kCurrencies));
SCALESIM_HANDLER(0xD549, ClearTable(kKindCurrency));
SCALESIM_HANDLER(0xD52D, HandleUnitDown);
SCALESIM_HANDLER(0x652A, HandleUnitUp);

}  // namespace scalink::sim
