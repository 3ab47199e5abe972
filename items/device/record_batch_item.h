// The base of the items that upload a scale's record logs in batches (price changes, sales,
// operation log): the scale answers each request with as many whole records as it likes, and the
// item writes one export line per record.
#pragma once

#include "items/custom_item.h"

#include <cstdint>
#include <optional>
#include <string>

namespace scalink {

class TSDKSttpRecordBatchItem : public TSDKSttpCustomItem {
public:
    // The batch request: UpCmd with Param = Index and no data.
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    // Walks the answer's payload in whole records (a partial last record is dropped, nothing past
    // the payload is read). Ends with progress 0 at FTotal records, and with EndOfLogCode() when an
    // answer carries no whole record: the scale has nothing more.
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    uint16_t UpCmd() const { return FUpCmd; }
    int32_t RecordSize() const { return FRecordSize; }
    // False for a scale whose board type has no layout of these records (then code 293, nothing
    // sent).
    bool HasLayout() const { return !FFields.empty(); }

protected:
    TSDKSttpRecordBatchItem(TSDKTaskContext* SttpProtocol, uint16_t UpCmd, int32_t RecordSize);

    // The line to append for a record, or none (the record is counted but not written).
    virtual std::optional<std::u16string> ExportLineOf(const uint8_t* Record) = 0;
    // True when the record, being the upload's first, says the log is empty.
    virtual bool IsEmptyLog(const uint8_t* /*Record*/) const { return false; }
    // Reported when an answer carries no whole record.
    virtual uint32_t EndOfLogCode() const { return SDK_OK; }

    // Reports 293 and returns true for a scale without a layout.
    bool RefuseWithoutLayout();
    // The record exported by the field table, with CR and LF as markers.
    std::u16string FieldLine(const uint8_t* Record) const;
    // Whether a log line is worth writing: not empty and not "0" once blanks and control
    // characters are trimmed from both ends.
    static bool HasContent(const std::u16string& Line);

private:
    uint16_t FUpCmd;
    int32_t FRecordSize;
};

}  // namespace scalink
