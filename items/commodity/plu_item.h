// The PLU item (data type 0): commodity records between a tab-separated text file and the scale,
// one 512-byte record per Sttp packet, in all four actions.
#pragma once

#include "items/commodity/plu_codecs.h"
#include "items/commodity/plu_column_plan.h"
#include "items/commodity/plu_fused_row.h"
#include "items/commodity/plu_layout.h"
#include "items/custom_item.h"
#include "items/exec_params.h"
#include "items/shared_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scalink {

class TMemoryStream;

inline constexpr uint16_t kCmdPLUDown = 0xD520;
inline constexpr uint16_t kCmdPLUUp = 0x6520;
inline constexpr uint16_t kCmdPLUDelete = 0xD521;
// One task transfers at most this many PLUs; further rows or records are left alone.
inline constexpr int32_t kPLUMaxPerTask = 20000;

class TSDKSttpPLUItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpPLUItem(TSDKTaskContext* SttpProtocol);
    // Stream mode over a UTF-8 import file; raises EStreamError when the file cannot be read.
    explicit TSDKSttpPLUItem(const std::u16string& AFileName);
    ~TSDKSttpPLUItem() override;

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Stream_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The export line of one 512-byte record: the 48 export columns, Name1 read from its 40 bytes
    // followed (8-digit layout) by the 60 of NameExpand.
    std::u16string PLURecordToExportLine(const uint8_t* Record, int32_t CodePage) const;

    TPLULayout Layout() const { return FLayout; }

    int32_t FUnitPriceMultiple = 100;
    TSDKSttpSendResult FFlag = srNone;
    TSKDExecParams AParams;
    // The import file of stream mode, owned here (AParams.FileStream points to it).
    std::unique_ptr<TMemoryStream> FileStream;

protected:
    // For stream-mode items built on this record (the PLU HTTP cache): the base construction and
    // the field table only; the derived item loads and indexes its input itself.
    struct TBareStreamItem {};
    explicit TSDKSttpPLUItem(TBareStreamItem);

    // Encodes data row Index of Stream, read as text in FileCodePage, into Record (kPLURecordSize
    // zero bytes): srContinue, or srExit for a row whose value count differs from the header's,
    // or srNext for a rejected row.
    TSDKSttpSendResult EncodeRecord(int32_t Index, uint8_t* Record, TStream* Stream, int32_t FileCodePage,
                                    int32_t RecordCodePage, bool SpillName1);
    void CapTotal();

private:
    // Reads data row Index (line Index + 1) split at tabs into FRowValues; the number of values.
    size_t ReadRowValues(TStream* Stream, int32_t FileCodePage, int32_t Index);
    // The same for a UTF-8 file in memory, split at tab bytes into FRowSpans and left undecoded.
    size_t SplitUtf8Row(const TMemoryStream& Stream, int32_t Index);
    // Column's value of the row in FRowSpans, decoded (the last one decoded is kept).
    const std::u16string& DecodedValue(size_t Column);
    // Column's value of the row in FRowSpans through one of Field's shortcuts; false when neither takes it.
    inline bool ImportShortcut(size_t Column, const TSDKRAMFieldInfo& Field, uint8_t* Data, int32_t Size,
                               uint32_t CodePage, bool KeepsAscii) const;
    // Step's value of the row in FRowSpans through its codec's shortcut, called directly; false when
    // the shortcut does not take it.
    bool ImportStep(const TPLUColumnStep& Step, uint8_t* Data, uint32_t CodePage, bool KeepsAscii);
    // Column's value of the current row through Field's import codec into Data.
    void ImportValue(size_t Column, const TSDKRAMFieldInfo& Field, uint8_t* Data, int32_t Size, uint32_t CodePage,
                     bool KeepsAscii);
    // EncodeRecord's record in a 0xD520 packet (srContinue), or why there is none.
    TSDKSttpSendResult EncodeRow(int32_t Index, TMyBytes& Data, TStream* Stream, int32_t FileCodePage,
                                 int32_t RecordCodePage, bool SpillName1);
    // The first step of a download or upload on a scale whose board type selects no layout.
    bool RefuseWithoutLayout();
    // Joins the download's records with those of other tasks sending the same file the same way.
    void ShareRecords();

    TPLULayout FLayout = TPLULayout::Digits8;
    TMyStrings FRowValues;
    // The row as undecoded UTF-8 (FRowLine not null): where each value lies in FRowLine.
    struct TValueSpan {
        uint32_t Start;
        uint32_t Size;
        bool PlainAscii;  // bytes 0x01..0x7F only
    };
    const uint8_t* FRowLine = nullptr;
    // The last stream rows were read from, and it as a memory stream (null when it is none).
    const TStream* FRowStream = nullptr;
    const TMemoryStream* FRowMemory = nullptr;
    std::vector<TValueSpan> FRowSpans;
    std::u16string FDecodedValue;
    size_t FDecodedColumn = 0;
    bool FHasDecodedValue = false;
    // The import file's columns as steps, made at the first row (for SpillName1 as FColumnPlanSpills).
    std::vector<TPLUColumnStep> FColumnPlan;
    bool FColumnPlanMade = false;
    bool FColumnPlanSpills = false;
    int32_t FColumnPlanCodePage = 0;
    std::optional<bool> FColumnPlanKeepsAscii;
    // The plan as the one pass over a UTF-8 row walks it (empty when it cannot), and its row copy.
    std::vector<TPLUFusedColumn> FFusedColumns;
    std::vector<uint8_t> FRowScratch;  // of FColumnPlanCodePage, once a row in UTF-8 asked
    // The codecs' state for this item's records (Flag points to FFlag).
    TPLUCodecContext FCodecContext;
    // A download's encoded records (each with its CRC), shared with the tasks sending the same
    // file the same way; null in the other actions.
    std::shared_ptr<TSharedRecords> FSharedRecords;
};

}  // namespace scalink
