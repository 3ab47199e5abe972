// Realistic made-up content for a scale's record logs, for people trying the library without a
// shop behind the scale (scalesim --sales N, --price-changes N, --operation-log N). Deterministic: the same
// count gives the same records.
#pragma once

#include <cstddef>

namespace scalink::sim {

class TSimScale;

// Appends count sale records in the layout of the scale's PLU-number digits and code page.
void SeedSales(TSimScale& scale, size_t count);
// Appends count price changes to both forms of the price-change log (32-byte records in the
// layout of the scale's digits, 256-byte records with prices in its unit-price decimals).
void SeedPriceChanges(TSimScale& scale, size_t count);
// Appends count operation-log records: PCs that talked to the scale, with their commands.
void SeedOperationLog(TSimScale& scale, size_t count);

}  // namespace scalink::sim
