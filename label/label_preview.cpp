#include "label/label_preview.h"

#include "items/sdk_utils.h"
#include "items/code_page.h"
#include "label/label_picture.h"
#include "label/packed_label_file.h"
#include "support/stream.h"

#include <string>

namespace scalink {

TLabelPreviewResult WriteLabelPreview(const std::filesystem::path& LabelFile, const std::filesystem::path& PngFile,
                                      const TLabelPreviewOptions& Options)
{
    TLabelPreviewResult result;
    const std::u16string fileName = LabelFile.u16string();
    result.FileCodePage = LabelDefinitionCodePage(fileName);
    result.ByteOrderMark = TSDKUtils::GetFileEncodingType(fileName) != 0;

    TMemoryStream stream;
    try {
        stream.LoadFromFile(LabelFile);
    } catch (const std::exception& e) {
        throw ELabelPreviewError("cannot read " + LabelFile.string() + ": " + e.what());
    }
    // A packed label file shows the definition it carries, as the label items read it.
    if (const auto parts = ReadPackedLabelFile(stream.Bytes())) {
        stream.Bytes() = PackedDefinitionAsUtf16(parts->front());
        stream.SetPosition(0);
        result.Packed = true;
        result.FileCodePage = kCodePageUTF16LE;
        result.ByteOrderMark = true;
    }
    std::unique_ptr<TLabelPicturePainter> painter;
    try {
        painter = PaintLabelDefinition(&stream, result.FileCodePage);
    } catch (const std::length_error&) {
        throw ELabelPreviewError("the label is larger than a label picture may be (at most 65535 dots a side and " +
                                 std::to_string(kMaxBitmapPixels) + " dots in all)");
    }
    TBitmap& picture = painter->Picture();
    result.Width = picture.Width();
    result.Height = picture.Height();
    result.LabelNo = painter->LabelNo();
    result.DroppedRows = painter->DroppedRows();
    if (picture.Empty())
        throw ELabelPreviewError("the label row gives the label no width or no height: nothing to show");

    const TBitmap shown =
        Options.Monochrome ? UnpackLabelPicture(PackLabelPicture(picture), picture.Width(), picture.Height()) : picture;
    if (!shown.SaveToPng(PngFile)) throw ELabelPreviewError("cannot write " + PngFile.string());
    return result;
}

}  // namespace scalink
