/*
 * Describes the import and export columns of a data type with no device or file.
 * DescribeItemColumns builds the item under DescribeContext, a stub task whose ptStream action,
 * board type and version choose the field layout, and then asks the item for its columns. The base
 * DescribeColumns turns the item's field list into columns, naming codecs from the registry.
 * DescribedDataTypes lists every type with a factory.
 */
#include "items/item_columns.h"

#include "items/code_page.h"
#include "items/custom_item.h"
#include "items/field_codec_names.h"
#include "items/item_factory.h"
#include "items/task_context.h"
#include "support/my_lock.h"

#include <algorithm>

namespace scalink {
namespace {

// The task an item is described under: no device, no file, nothing to report to. The action
// ptStream makes every constructor stop after InitFields; the board type and version pick the
// PLU-number layout that Support_LFCode_Count reads.
class DescribeContext final : public TSDKTaskContext {
public:
    DescribeContext(int32_t DataType, int32_t LFCodeCount)
    {
        FParams.ProcType = ptStream;
        FParams.DataType = DataType;
        TSDKSttpDeviceInfo& device = FParams.DeviceRawData.SttpDeviceRawData;
        device.ABoardType = 1;
        // Board type 1 numbers PLUs with 8 digits from version 0x1500 on.
        device.AVersion[0] = LFCodeCount == 6 ? 0x14 : 0x15;
        device.AVersion[1] = 0x00;
    }
    const TSKDExecParams& ExecParams() const override { return FParams; }
    TMyLock& Lock() override { return FLock; }
    void SetDelFileStream(bool) override {}
    // Reports go nowhere, and Terminated says true, so nothing runs past construction and
    // description.
    void DoProgress(uint32_t, uint32_t, uint32_t) override {}
    void DoCommonProgress(const TMyBytes&, uint32_t, uint32_t) override {}
    bool Terminated() const override { return true; }

private:
    TSKDExecParams FParams;
    TMyLock FLock;
};

// Registered with no functions so that CodecNotes can find the notes for "number"; CodecNameOf
// never returns it.
const TSDKCodecNameRegistrar kNumberName(nullptr, nullptr, "number",
                                         "a whole number that places the row; not stored in the record");

std::string Utf8(const std::u16string& text)
{
    const TMyBytes bytes = EncodeText(text, kCodePageUTF8);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void TSDKSttpCustomItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    for (const TSDKRAMFieldInfo& field : FFields) {
        TSDKItemColumn column;
        column.Name = Utf8(field.ImportName);
        column.Offset = field.Offset;
        column.Size = field.Size;
        // RecordSize grows to the farthest field end: fields at 0 of size 4 and at 10 of size 30
        // give 40.
        Columns.RecordSize = std::max(Columns.RecordSize, field.Offset + field.Size);
        // Filler fields are still listed, but marked as not being file columns.
        if (field.ImportName == kFieldNameNil || field.ImportName == kFieldNameReserve) {
            column.Notes = "not a file column";
        } else if (!field.ImportFun && !field.ExportFun && field.Size == 0) {
            // A number that places the row (a slot or key number), not stored in the record.
            column.Offset = -1;
            column.ImportCodec = column.ExportCodec = "number";
            column.Notes = "the row's place in the scale's table";
        } else {
            // A function nobody registered shows as "custom", and an absent one as an empty name.
            column.ImportCodec = CodecNameOf(field.ImportFun).Name;
            column.ExportCodec = CodecNameOf(field.ExportFun).Name;
        }
        Columns.Columns.push_back(std::move(column));
    }
}

std::optional<TSDKItemColumns> DescribeItemColumns(int32_t DataType, int32_t LFCodeCount)
{
    const std::optional<TSDKSttpCustomItemClass> itemClass = GetItemClass(DataType);
    // An unknown type, or one with no factory, cannot be described.
    if (!itemClass || !itemClass->Create) return std::nullopt;
    // Any count other than 6 is described as 8.
    DescribeContext context(DataType, LFCodeCount == 6 ? 6 : 8);
    // A std::exception from the item's constructor or description gives no description rather than
    // an error.
    try {
        const std::unique_ptr<TSDKSttpCustomItem> item = itemClass->Create(&context);
        TSDKItemColumns columns;
        columns.DataType = DataType;
        columns.LFCodeCount = LFCodeCount == 6 ? 6 : 8;
        // Items may override this to replace or add to the base field list.
        item->DescribeColumns(columns);
        return columns;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<int32_t> DescribedDataTypes()
{
    std::vector<int32_t> codes;
    for (const TSDKItemRegistration& entry : BuiltInItemClasses()) {
        if (entry.Class.Create) codes.push_back(entry.DataType);
    }
    // Sorted, with duplicates removed, in case a type is registered more than once.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

}  // namespace scalink
