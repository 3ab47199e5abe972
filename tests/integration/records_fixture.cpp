/*
 * Builds byte-exact records for the record-upload tests, fills scale 0's store of one kind with
 * them, and offers two helpers: an answer-patching fault and an identity change for a board
 * without a layout.
 */
#include "integration/records_fixture.h"

#include "support/plu_files.h"

#include <algorithm>

namespace scalink::test {

TMyBytes Record(size_t size, std::initializer_list<std::pair<size_t, std::string>> fields)
{
    // Fields are copied in list order onto a zeroed record, so a later field that overlaps an
    // earlier one wins, and bytes no field names stay zero.
    TMyBytes record(size, 0);
    for (const auto& [offset, hex] : fields) {
        const std::vector<uint8_t> bytes = Hex(hex);
        std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<ptrdiff_t>(offset));
    }
    return record;
}

void PutText(TMyBytes& record, size_t offset, const std::string& text)
{
    // Only the characters are copied, with no terminator, so the bytes after the text keep
    // whatever the record already held.
    std::copy(text.begin(), text.end(), record.begin() + static_cast<ptrdiff_t>(offset));
}

sim::TSimFault PatchAnswer(uint16_t cmd, const std::string& hex, std::optional<uint16_t> param)
{
    sim::TSimFault fault;
    fault.Kind = sim::TSimFaultKind::PatchData;
    fault.Cmd = cmd;
    fault.Param = param;
    fault.Bytes = Hex(hex);
    return fault;
}

void RecordsTest::Keep(int32_t kind, const std::vector<TMyBytes>& records)
{
    // Clearing first makes the store hold exactly these records, each put under its index i, so
    // records from an earlier call never linger.
    scales_[0].Store().Clear(kind);
    for (size_t i = 0; i < records.size(); ++i)
        scales_[0].Store().Put(kind, static_cast<uint32_t>(i), records[i]);
}

void RecordsTest::UseBoardWithoutLayout()
{
    sim::TSimIdentity identity = scales_[0].Identity();
    identity.BoardType = 3;
    scales_[0].SetIdentity(identity);
}

}  // namespace scalink::test
