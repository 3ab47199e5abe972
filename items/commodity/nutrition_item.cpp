/*
 * Describes the 512-byte nutrition record as a field table and passes it, with its layout numbers,
 * to RowTableItem, which runs the transfers.
 */
#include "items/commodity/nutrition_item.h"

#include "items/commodity/table_steps.h"

namespace scalink {
namespace {

TSDKRAMFieldDynArray NutritionFields()
{
    // The fields lie end to end: sodium ends at byte 90, and the 422-byte Reserve fills the record
    // to 512. Reserve has no import or export function.
    return {
        BinField(u"lfcode", 0, 4),
        BinField(u"supplierId", 4, 4),
        BinField(u"glutenStatus", 8, 1),
        BinField(u"lactoseStatus", 9, 1),
        BinField(u"servingSize", 10, 4),
        BinField(u"servingUnit", 14, 1),
        AscField(u"householdMeasure", 15, 32),
        BinField(u"servingsPerPackage", 47, 2),
        BinField(u"energy", 49, 4),
        BinField(u"energyUnit", 53, 1),
        BinField(u"carbohydrate", 54, 4),
        BinField(u"totalSugars", 58, 4),
        BinField(u"addedSugars", 62, 4),
        BinField(u"protein", 66, 4),
        BinField(u"totalFat", 70, 4),
        BinField(u"saturatedFat", 74, 4),
        BinField(u"transFat", 78, 4),
        BinField(u"dietaryFiber", 82, 4),
        BinField(u"sodium", 86, 4),
        SetFieldInfo(u"Reserve", nullptr, nullptr, 90, 422),
    };
}

// The nutrition count is the ninth number of the record-count answer (bytes 16-17).
const RowTableLayout kNutritionLayout = {512, 0x8000, 0x9000, 0xA000, 8, &NutritionFields};

}  // namespace

TSDKSttpNutritionItem::TSDKSttpNutritionItem(TSDKTaskContext* SttpProtocol)
    : RowTableItem(SttpProtocol, kNutritionLayout)
{
}

}  // namespace scalink
