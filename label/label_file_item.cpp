/*
 * Moves a label definition file between a task and a scale as one compressed payload kept under
 * the label number. A download reads the definition rows only to find that number, then packs the
 * whole stream and hands out the header block as page 0 and payload blocks after it. An upload
 * first asks for the label directory, then for block Index - 1 at each later Index. The first
 * payload block announces the length that fixes FTotal, blocks are appended to FTotalData in
 * order, and Unpack writes the inflated definition once Index reaches FTotal.
 */
#include "label/label_file_item.h"

#include "items/sys_data.h"
#include "items/task_context.h"
#include "items/item_columns.h"
#include "label/element_columns.h"
#include "label/label_commands.h"
#include "label/label_file_payload.h"
#include "label/label_row.h"
#include "label/label_values.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace scalink {

namespace {

constexpr int32_t kDirectoryMin = 32;

uint32_t U(int64_t Value) { return static_cast<uint32_t>(Value); }

}  // namespace

TSDKSttpLabelFileItem::TSDKSttpLabelFileItem(TSDKTaskContext* SttpProtocol) : TSDKSttpLabelDataItem(SttpProtocol)
{
    TSDKSttpLabelFileItem::InitFields();
    switch (AParams.ProcType) {
        case ptDown: InitTotalData(); break;
        case ptUp:
            FLabelNo = LabelNoFromFileName(AParams.FileName);
            EmptyExportFile();  // the file gets the definition's own bytes, no mark of the task's
            // Until the first payload block gives the length, an upload needs three steps: the
            // directory, the header block and that first payload block.
            FTotal = 3;
            FTotalLength = 0;
            FTotalData.clear();
            break;
        default: FTotal = 1; break;
    }
}

TSDKSttpLabelFileItem::TSDKSttpLabelFileItem(const std::u16string& AFileName)
    : TSDKSttpLabelFileItem(AFileName, LoadDefinitionFile(AFileName))
{
}

TSDKSttpLabelFileItem::TSDKSttpLabelFileItem(const std::u16string& AFileName, TMyBytes Definition)
    : TSDKSttpLabelDataItem(AFileName, std::move(Definition))
{
    TSDKSttpLabelFileItem::InitFields();
    InitTotalData();
    // In stream mode the size error set by InitTotalData is raised as an exception instead of
    // being left in FPrepareError.
    if (FPrepareError != 0) throw std::length_error("the label definition file is too large for a label file");
}

void TSDKSttpLabelFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "A label definition file (docs/data-files.md: Label files), kept by the scale byte for byte under the label "
                    "row's LableNo. An upload fetches the label numbered by the export file's name (5.txt: label "
                    "5) and writes the file exactly as it was sent; the columns below only find the label row.";
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

void TSDKSttpLabelFileItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = LabelElementFields(false);
}

// number starts at 1, and the result falls back to 1 when the stem does not parse: "exports/5.txt"
// gives 5, "label.txt" gives 1.
int32_t TSDKSttpLabelFileItem::LabelNoFromFileName(const std::u16string& FileName)
{
    int32_t number = 1;
    return TryParseInt32(std::filesystem::path(FileName).stem().u16string(), number) ? number : 1;
}

void TSDKSttpLabelFileItem::InitTotalData()
{
    // The number stays 1 unless a row's ElementType1 parses to 0. Unparseable types read as -1 and
    // are passed over, and only the first such label row counts.
    FLabelNo = 1;
    const TMyStringsDynArray rows = ReadDefinitionRows();
    if (!rows.empty()) {
        const TLabelHeader header(rows[0]);
        for (size_t r = 1; r < rows.size(); ++r) {
            const TLabelRow row(header, rows[r]);
            if (ParseLabelInteger(row.Cell(u"ElementType1"), -1) != 0) continue;
            FLabelNo = ParseLabelInteger(row.Cell(u"LableNo"), 1);
            break;
        }
    }
    TMyBytes definition;
    // The payload is the stream's bytes from its very start, whatever position reading the rows
    // left, not the parsed rows.
    if (AParams.FileStream) {
        AParams.FileStream->SetPosition(0);
        definition = AParams.FileStream->ReadRest();
    }
    try {
        FTotalData = MakeLabelFilePayload(definition.data(), definition.size());
    } catch (const std::length_error&) {
        FPrepareError = SDK_ERR_LABEL_FILE_TOO_LARGE;
        FTotalData.clear();
        FTotalLength = 0;
        FTotal = 0;
        return;
    }
    FTotalLength = static_cast<int64_t>(FTotalData.size());
    // For example, a 1000-byte payload needs two 512-byte blocks, so FTotal is 3 with the header
    // block.
    FTotal = LabelFileBlockCount(FTotalLength);
}

TMyBytes TSDKSttpLabelFileItem::PageData(int32_t Index) const
{
    return Index == 0 ? LabelFileHeaderBlock(FTotal) : LabelFileBlock(FTotalData, Index);
}

TMyBytes TSDKSttpLabelFileItem::PagePacket(int32_t Index) const
{
    // The label number fills the 16-bit field and the page index is cut to 8 bits, so page 256
    // goes out numbered 0.
    return TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdLabelFileDown, static_cast<uint16_t>(FLabelNo),
                                  static_cast<uint8_t>(Index), PageData(Index));
}

// ---- upload ----

TSDKSttpSendResult TSDKSttpLabelFileItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Every requested block has answered. Unpack into the export file, report the final count, and
    // end either way.
    if (Index >= FTotal) {
        if (!Unpack(Index)) return srExit;
        DoProgress(SDK_OK, U(Index), U(FTotal));
        return srExit;
    }
    // Step 0 asks for the label directory. Step i asks for block i - 1 with no data, so step 1
    // fetches the header block.
    Data = Index == 0 ? Package(kCmdLabelDirectory, 0)
                      : TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdLabelBlockUp, static_cast<uint16_t>(FLabelNo),
                                               static_cast<uint8_t>(Index - 1), TMyBytes{});
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpLabelFileItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return Index == 0 ? CheckDirectory(Data) : StoreBlock(Index, Data);
}

TSDKSttpRecvCheck TSDKSttpLabelFileItem::CheckDirectory(const TMyBytes& Answer)
{
    switch (JudgeAnswer(0, Answer, kCmdLabelDirectory, kDirectoryMin)) {
        case TSDKAnswerJudgement::ajRetry: return rcRetry;
        case TSDKAnswerJudgement::ajStop: return rcStop;
        default: break;
    }
    FParamCount = 0;
    const TMyBytes directory = TSttpProtocol::GetData(Answer);
    // The directory has one byte per label, starting with label 1 at offset 0. Label 5 exists when
    // byte 4 is non-zero, and a number past the answer's end counts as absent.
    if (FLabelNo >= 1 && static_cast<size_t>(FLabelNo) <= directory.size() &&
        directory[static_cast<size_t>(FLabelNo) - 1] != 0)
        return rcContinue;
    // A missing label leaves an empty export file that the task is asked to delete.
    DoProgress(SDK_ERR_NO_LABEL, 0, 0);
    EmptyExportFile();
    if (FSttpProtocol) FSttpProtocol->SetDelFileStream(true);
    return rcStop;
}

// Blocks are taken by the request they answer (request i asks block i - 1), so block numbers that
// wrap past 255 do not confuse the header block with block 256; an answer for another block than
// the one asked for is an older answer and is waited past, as another Param would be.
TSDKSttpRecvCheck TSDKSttpLabelFileItem::StoreBlock(int32_t Index, const TMyBytes& Answer)
{
    const uint32_t done = U(Index) + 1;
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    const TMyBytes block = Answer.size() >= 13 ? TSttpProtocol::GetData(Answer) : TMyBytes{};
    // The upload ends on an answer too short for a frame, one with another command, or one
    // carrying less than a full block.
    if (Answer.size() < 13 || head.CMD != kCmdLabelBlockUp || head.DataLen < kLabelFileBlockSize ||
        block.size() < static_cast<size_t>(kLabelFileBlockSize)) {
        DoCommonProgress(Answer, done, U(FTotal));
        return rcStop;
    }
    if (head.PackageNO != static_cast<uint8_t>(Index - 1)) {
        // FParamCount > FParamCountOut allows FParamCountOut + 1 retries. With FParamCountOut 2,
        // mismatches at counts 0, 1 and 2 retry and the fourth stops.
        if (FParamCount > FParamCountOut) {
            DoProgress(SDK_ERR_PARAM_MISMATCH, done, U(FTotal));
            return rcStop;
        }
        ++FParamCount;
        return rcRetry;
    }
    FParamCount = 0;
    if (Index == 1) {
        DoProgress(SDK_PROGRESS, done, U(FTotal));  // the header block counts twice
    } else {
        // Step 2 holds the first payload block, whose first 8 bytes give the payload length. A
        // length of 1000 sets FTotal to 3 + 1 = 4, so steps 2 and 3 fetch the data and step 4
        // unpacks.
        if (Index == 2) {
            const auto length = LabelFilePayloadLength(block.data(), block.size());
            if (!length) {
                DoProgress(SDK_ERR_LABEL_FILE_DAMAGED, done, U(FTotal));
                EmptyExportFile();
                return rcStop;
            }
            FTotalLength = *length;
            FTotal = LabelFileBlockCount(FTotalLength) + 1;
            FTotalData.clear();
        }
        // Grows with the blocks that arrive, never beyond the announced length.
        const int64_t offset = int64_t{Index - 2} * kLabelFileBlockSize;
        if (offset < FTotalLength && offset == static_cast<int64_t>(FTotalData.size())) {
            const auto count = static_cast<size_t>(std::min<int64_t>(kLabelFileBlockSize, FTotalLength - offset));
            FTotalData.insert(FTotalData.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    DoProgress(SDK_PROGRESS, done, U(FTotal));
    return rcContinue;
}

bool TSDKSttpLabelFileItem::Unpack(int32_t Index)
{
    // A payload whose size differs from the announced length counts as damaged without being
    // inflated.
    const std::optional<TMyBytes> definition =
        static_cast<int64_t>(FTotalData.size()) == FTotalLength ? UnpackLabelFilePayload(FTotalData) : std::nullopt;
    if (!definition) {
        DoProgress(SDK_ERR_LABEL_FILE_DAMAGED, U(Index), U(FTotal));
        EmptyExportFile();
        return false;
    }
    TStream* out = AParams.FileStream;
    if (!out) throw std::logic_error("the task has no export file");
    out->SetPosition(0);
    out->WriteBytes(*definition);
    // Setting the size after writing drops any longer earlier content of the export file.
    out->SetSize(static_cast<int64_t>(definition->size()));
    return true;
}

void TSDKSttpLabelFileItem::EmptyExportFile()
{
    if (AParams.FileStream) {
        AParams.FileStream->SetSize(0);
        AParams.FileStream->SetPosition(0);
    }
}

}  // namespace scalink
