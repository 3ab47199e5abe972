#include "label/label_preview.h"

#include "items/sdk_utils.h"
#include "items/code_page.h"
#include "label/label_picture.h"
#include "label/packed_label_file.h"
#include "support/stream.h"

#include <optional>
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
    // A packed label file is read for the definition it carries, as the label items read it: that
    // gives the label's size, and its picture when there is no packed picture to show.
    std::optional<TMyBytes> packedPicture;
    if (const auto parts = ReadPackedLabelFile(stream.Bytes())) {
        if (parts->size() >= 3) packedPicture = (*parts)[2];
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

    // A definition shows its design dot for dot; a packed file's picture shows what the scale prints
    // from the bytes it would receive.
    TBitmap shown;
    if (!Options.Monochrome) {
        shown = picture;
    } else if (packedPicture) {
        shown = UnpackLabelPicture(*packedPicture, picture.Width(), picture.Height());
        result.ShowsPackedPicture = true;
    } else {
        shown = MonochromeLabelPicture(picture);
    }
    if (!shown.SaveToPng(PngFile)) throw ELabelPreviewError("cannot write " + PngFile.string());
    return result;
}

}  // namespace scalink
