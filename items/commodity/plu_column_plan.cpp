/*
 * Builds the column plan for PLU import. Each column of the file is matched to its field, and the
 * field's import function is compared by address with the known codecs to pick the step codec that
 * the row encoder switches on. A column whose field index is out of range, or whose field has no
 * import function, gets no step.
 */
#include "items/commodity/plu_column_plan.h"

#include "items/commodity/plu_codecs.h"

namespace scalink {
namespace {

// Matching is by function address only. Any importer not listed here maps to Other and is still
// called through the field's own pointer.
TPLUStepCodec StepCodecOf(TSDKImportFun Fun)
{
    if (Fun == &TMySysData::SetBIN) return TPLUStepCodec::BIN;
    if (Fun == &TMySysData::SetBCD) return TPLUStepCodec::BCD;
    if (Fun == &TMySysData::SetASC) return TPLUStepCodec::ASC;
    if (Fun == &TPLUCodecs::ImportName) return TPLUStepCodec::Name;
    if (Fun == &TPLUCodecs::ImportPrice) return TPLUStepCodec::Price;
    if (Fun == &TPLUCodecs::ImportDateTime) return TPLUStepCodec::DateTime;
    if (Fun == &TPLUCodecs::ImportTaxRate) return TPLUStepCodec::TaxRate;
    if (Fun == &TPLUCodecs::ImportPLUNumber) return TPLUStepCodec::PLUNumber;
    if (Fun == &TPLUCodecs::ImportZero) return TPLUStepCodec::Zero;
    return TPLUStepCodec::Other;
}

}  // namespace

std::vector<TPLUColumnStep> PlanPLUColumns(const TMyIntegers& ImportFieldIndexs, const TSDKRAMFieldDynArray& Fields,
                                           int32_t SpillField)
{
    std::vector<TPLUColumnStep> plan;
    for (size_t column = 0; column < ImportFieldIndexs.size(); ++column) {
        const int32_t f = ImportFieldIndexs[column];
        // Negative indexes and indexes past the end of the field table are skipped, so such a
        // column produces no step.
        if (f < 0 || static_cast<size_t>(f) >= Fields.size()) continue;
        const TSDKRAMFieldInfo& field = Fields[static_cast<size_t>(f)];
        if (!field.ImportFun) continue;
        // Column is the position in ImportFieldIndexs, not in the plan. Skipped columns therefore
        // leave gaps, e.g. columns 0 and 2 give steps with Column 0 and 2.
        plan.push_back(TPLUColumnStep{static_cast<uint32_t>(column), field.Offset, field.Size,
                                      StepCodecOf(field.ImportFun), f == SpillField, &field});
    }
    return plan;
}

}  // namespace scalink
