// Chunked file transfers against an emulated scale: files of patterned bytes in, the frames the
// scale received and the files it holds out.
#pragma once

#include "integration/tables_fixture.h"

#include <string>

namespace scalink::test {

class FileTransferTest : public TablesTest {
protected:
    // Writes size bytes of a pattern that differs from chunk to chunk; returns the name.
    std::u16string PatternFile(const std::string& name, size_t size);
    // The file the scale holds for a data kind (empty when none).
    TMyBytes Held(int32_t Kind) const;
    static TMyBytes Bytes(const std::string& text) { return TMyBytes(text.begin(), text.end()); }
    // Frames received so far are forgotten (between tasks of one test).
    void ForgetReceived() { scales_[0].ClearReceived(); }
};

// size bytes of the pattern PatternFile writes.
std::string PatternBytes(size_t size);

}  // namespace scalink::test
