// The scale side of the tables kept one record per key: the four note tables, YH messages,
// nutrition records and suppliers.
#include "tools/scalesim/table_handler_kit.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindNutrition = 47;
constexpr int32_t kKindSupplier = 48;

// The note number: 6-digit BCD in 3 bytes or a 4-byte big-endian number, as the scale's digits say.
uint32_t NoteKey(const TSimScale& scale, const TMyBytes& record)
{
    if (ScaleLFCodeDigits(scale) != 6) return ReadBE32(record, 0);
    uint32_t value = 0;
    for (size_t k = 0; k < 3 && k < record.size(); ++k) value = value * 100 + (record[k] >> 4) * 10 + (record[k] & 0x0F);
    return value;
}

uint32_t LeadingNumberKey(const TSimScale&, const TMyBytes& record) { return ReadBE32(record, 0); }


}  // namespace

// Notes 1-4 and YH messages (data types 5-8 and 26).
SCALESIM_HANDLER(0xD531, KeyedTableDownload(5, NoteKey));
SCALESIM_HANDLER(0x6531, KeyedTableUpload(5));
SCALESIM_HANDLER(0xD541, ClearTable(5));
SCALESIM_HANDLER(0xD532, KeyedTableDownload(6, NoteKey));
SCALESIM_HANDLER(0x6532, KeyedTableUpload(6));
SCALESIM_HANDLER(0xD542, ClearTable(6));
SCALESIM_HANDLER(0xD533, KeyedTableDownload(7, NoteKey));
SCALESIM_HANDLER(0x6533, KeyedTableUpload(7));
SCALESIM_HANDLER(0xD543, ClearTable(7));
SCALESIM_HANDLER(0xD534, KeyedTableDownload(8, NoteKey));
SCALESIM_HANDLER(0x6534, KeyedTableUpload(8));
SCALESIM_HANDLER(0xD544, ClearTable(8));
SCALESIM_HANDLER(0xD535, KeyedTableDownload(26, NoteKey));
SCALESIM_HANDLER(0x6535, KeyedTableUpload(26));
SCALESIM_HANDLER(0xD545, ClearTable(26));
SCALESIM_COUNT_SLOT(2, 5);
SCALESIM_COUNT_SLOT(4, 6);
SCALESIM_COUNT_SLOT(6, 7);
SCALESIM_COUNT_SLOT(8, 8);

SCALESIM_HANDLER(0x8000, KeyedTableDownload(kKindNutrition, LeadingNumberKey));
SCALESIM_HANDLER(0x9000, KeyedTableUpload(kKindNutrition));
SCALESIM_HANDLER(0xA000, ClearTable(kKindNutrition));
SCALESIM_COUNT_SLOT(16, kKindNutrition);

SCALESIM_HANDLER(0x8002, KeyedTableDownload(kKindSupplier, LeadingNumberKey));
// 0x9002 also deletes a PLU by number: plu_by_number_handlers.cpp answers both.
SCALESIM_HANDLER(0xA002, ClearTable(kKindSupplier));
SCALESIM_COUNT_SLOT(18, kKindSupplier);

}  // namespace scalink::sim
