// The scale side of PLUs addressed by number: the read of one PLU (error reason 5 for a number the
// scale does not hold) and the delete of one. The delete shares its command with the supplier
// upload; the request's payload tells them apart (a PLU number, or nothing).
#include "items/commodity/plu_by_number_item.h"
#include "items/commodity/plu_delete_item.h"
#include "tools/scalesim/table_handler_kit.h"

namespace scalink::sim {
namespace {

constexpr int32_t kPLUStoreKind = SDK_DT_PLU;
constexpr int32_t kSupplierStoreKind = SDK_DT_SUPPLIER;
constexpr uint8_t kReasonNoSuchPLU = 5;

std::vector<TMyBytes> HandlePLUByNumberUp(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() < 4) return {scale.Error(request, kReasonNoSuchPLU)};
    const std::optional<TMyBytes> record = scale.Store().Get(kPLUStoreKind, ReadBE32(request.Data, 0));
    if (!record) return {scale.Error(request, kReasonNoSuchPLU)};
    return {scale.Reply(request, kCmdPLUByNumberUp, *record)};
}

std::vector<TMyBytes> HandlePLUDeleteOrSupplierUp(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.empty()) {
        static const TSimHandler supplierUpload = KeyedTableUpload(kSupplierStoreKind);
        return supplierUpload(scale, request);
    }
    // Deleting a PLU the scale does not hold changes nothing and is confirmed all the same.
    scale.Store().Erase(kPLUStoreKind, ReadBE32(request.Data, 0));
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdPLUByNumberUp, HandlePLUByNumberUp);
SCALESIM_HANDLER(kCmdPLUDeleteByNumber, HandlePLUDeleteOrSupplierUp);

}  // namespace scalink::sim
