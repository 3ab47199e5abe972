// Tasks of the commodity table items against an emulated scale: import files in, export lines and
// the frames the scale received out.
#pragma once

#include "integration/engine_fixture.h"
#include "protocol/sttp_frame.h"
#include "support/plu_files.h"

#include <string>
#include <tuple>
#include <vector>

namespace scalink::test {

using TTriple = std::tuple<uint32_t, uint32_t, uint32_t>;

struct TFrame {
    TSttpHeadInfo Head;
    TMyBytes Data;
};

class TablesTest : public EngineTest {
protected:
    // Scale 0 reports a version below the 8-digit threshold of its board type: 6-digit layouts.
    void UseSixDigitScale();

    // Writes a UTF-8 import file with a byte-order mark and returns its name.
    std::u16string ImportFile(const std::string& name, const TTextRow& header, const std::vector<TTextRow>& rows);
    std::u16string ExportFile(const std::string& name) const { return U16(dir_ / name); }
    // The lines of an export file without its UTF-8 mark and line ends.
    std::vector<std::string> ExportLines(const std::string& name) const;

    // Runs one task on scale 0 and returns (code, index, total) of every report.
    std::vector<TTriple> RunTask(int32_t ProcType, int32_t DataType, const std::u16string& FileName = u"");

    // Frames with command Cmd that scale 0 received, in order.
    std::vector<TFrame> Received(uint16_t Cmd) const;

    // Stored records of one data kind on scale 0, in key order.
    std::vector<TMyBytes> Stored(int32_t Kind) const;
};

// The bytes of a text, zero-padded to padTo, for byte-exact comparisons with records.
TMyBytes Text(const std::string& text, size_t padTo = 0);

// The last report of a task.
TTriple Last(const std::vector<TTriple>& reports);

}  // namespace scalink::test
