// Record uploads (sales, price changes, logs) against an emulated scale: records put straight into
// its store, byte for byte, and the export lines read back.
#pragma once

#include "integration/tables_fixture.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace scalink::test {

// A zeroed record of size bytes with the given byte strings ("00 00 04 D2") at their offsets.
TMyBytes Record(size_t size, std::initializer_list<std::pair<size_t, std::string>> fields);
// Text bytes at an offset (names, barcodes).
void PutText(TMyBytes& record, size_t offset, const std::string& text);
// A fault that writes hex bytes at the start of the data of every answer to cmd (to Param only, when
// given).
sim::TSimFault PatchAnswer(uint16_t cmd, const std::string& hex,
                           std::optional<uint16_t> param = std::nullopt);

class RecordsTest : public TablesTest {
protected:
    // Scale 0's store of kind holds exactly these records, in order.
    void Keep(int32_t kind, const std::vector<TMyBytes>& records);
    // A scale whose board type has no record layout.
    void UseBoardWithoutLayout();
    std::string ScaleAddress() const { return scales_.Address(0); }
};

}  // namespace scalink::test
