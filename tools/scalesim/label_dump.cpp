// What `scalesim --dump` shows of labels: each label format as a table of its element records, each
// background as the PNG the scale would print under its own elements, each label file as the label
// definition file it carries.
#include "items/code_page.h"
#include "items/custom_item.h"
#include "label/element_columns.h"
#include "label/label_file_payload.h"
#include "label/label_picture.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/label_store.h"
#include "tools/scalesim/sim_scale.h"

#include <stdexcept>
#include <string>

namespace scalink::sim {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::u16string& Text)
{
    const TMyBytes bytes = EncodeText(Text, kCodePageUTF8);
    return std::string(bytes.begin(), bytes.end());
}

std::string LabelName(uint32_t Label) { return "label-" + std::to_string(Label); }

uint32_t LE16(const TMyBytes& Data, size_t Offset)
{
    return Offset + 1 < Data.size() ? uint32_t{Data[Offset]} | uint32_t{Data[Offset + 1]} << 8 : 0;
}

// One line per element record, up to the first all-zero slot, in the columns of an upload export.
void DumpLabelFormats(TSimScale&, const TSimRecordStore::TRecords& Records, const fs::path& Folder)
{
    const TSDKRAMFieldDynArray fields = LabelElementFields(true);
    const auto count = static_cast<int32_t>(fields.size());
    for (const auto& [label, pages] : Records) {
        std::string text = "record\t" + Utf8(TSDKSttpCustomItem::GetExportHeaderLine(fields, count)) + "\n";
        for (size_t at = 0, n = 0; at + kElementRecordSize <= pages.size(); at += kElementRecordSize, ++n) {
            const bool empty = std::all_of(pages.begin() + static_cast<std::ptrdiff_t>(at),
                                           pages.begin() + static_cast<std::ptrdiff_t>(at + kElementRecordSize),
                                           [](uint8_t b) { return b == 0; });
            if (empty) break;
            text += std::to_string(n) + "\t" +
                    Utf8(TSDKSttpCustomItem::RecordToExportLine(pages, fields, count, static_cast<int32_t>(at),
                                                                kCodePageGBK)) +
                    "\n";
        }
        WriteDumpFile(Folder / (LabelName(label) + ".txt"), text);
    }
}

// The picture takes the label's size from its format (whole millimetres, as the scale knows it);
// without a format, the size a background has when its file gives none.
void DumpLabelBackgrounds(TSimScale& Scale, const TSimRecordStore::TRecords& Records, const fs::path& Folder)
{
    std::string index = "label\twidth\theight\tsize from\n";
    for (const auto& [label, pages] : Records) {
        int32_t width = kDefaultLabelPictureWidth, height = kDefaultLabelPictureHeight;
        std::string from = "default (no label format)";
        if (const auto format = Scale.Store().Get(kKindLabelFormat, label); format && LE16(*format, 8) > 0 &&
                                                                             LE16(*format, 10) > 0) {
            width = static_cast<int32_t>(LE16(*format, 8));
            height = static_cast<int32_t>(LE16(*format, 10));
            from = "label format";
        }
        const fs::path png = Folder / (LabelName(label) + ".png");
        if (!UnpackLabelPicture(pages, width, height).SaveToPng(png))
            throw std::runtime_error("cannot write " + png.string());
        index += std::to_string(label) + "\t" + std::to_string(width) + "\t" + std::to_string(height) + "\t" + from +
                 "\n";
    }
    WriteDumpFile(Folder / "pictures.txt", index);
}

void DumpLabelFiles(TSimScale&, const TSimRecordStore::TRecords& Records, const fs::path& Folder)
{
    for (const auto& [label, payload] : Records) {
        std::string why;
        if (const auto definition = UnpackLabelFilePayload(payload, &why))
            WriteDumpFile(Folder / (LabelName(label) + ".txt"), *definition);
        else
            WriteDumpFile(Folder / (LabelName(label) + ".damaged.txt"), why + "\n");
    }
}

}  // namespace

SCALESIM_DUMP_WRITER(kKindLabelFormat, "label-formats", DumpLabelFormats);
SCALESIM_DUMP_WRITER(kKindLabelBackGround, "label-backgrounds", DumpLabelBackgrounds);
SCALESIM_DUMP_WRITER(kKindLabelFile, "label-files", DumpLabelFiles);

}  // namespace scalink::sim
