// Label definition files through drawing and packing: the file's lines in its code page (UTF-16
// little-endian unless a byte-order mark says otherwise), every background row painted, the picture
// packed for the scale and unpacked again; the label format built from the rows; and the same bytes
// read as a packed label file and as a label file payload from a scale.
#include "label/element_columns.h"
#include "label/label_definition_rows.h"
#include "label/label_file_payload.h"
#include "label/label_format_data.h"
#include "label/label_picture.h"
#include "label/packed_label_file.h"
#include "support/stream.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace scalink;

namespace {

// The rule LabelDefinitionCodePage applies to a file, on bytes.
int32_t CodePageOf(const uint8_t* data, size_t size)
{
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return 65001;
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return 1201;
    return 1200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(TMyBytes(data, data + size));
    try {
        const auto painter = PaintLabelDefinition(&stream, CodePageOf(data, size));
        const TBitmap& picture = painter->Picture();
        const TMyBytes packed = PackLabelPicture(picture);
        (void)UnpackLabelPicture(packed, picture.Width(), picture.Height());
    } catch (const std::length_error&) {
        // A label larger than a picture may be: refused with a message.
    }
    (void)BuildLabelFormat(ReadLabelDefinitionRows(&stream, CodePageOf(data, size)), LabelElementFields(true), 936);
    const TMyBytes bytes(data, data + size);
    if (const auto parts = ReadPackedLabelFile(bytes)) (void)PackedDefinitionAsUtf16(parts->front());
    (void)UnpackLabelFilePayload(bytes);
    return 0;
}
