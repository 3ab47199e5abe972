// A label definition file painted as a PNG: its design, or what the scale prints from a packed file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scalink {

struct TLabelPreviewOptions {
    // true: the black-and-white picture the scale receives; false: the picture as painted, before
    // it is reduced to black and white.
    bool Monochrome = true;
};

struct TLabelPreviewResult {
    int32_t Width = 0;   // dots
    int32_t Height = 0;  // dots
    int32_t LabelNo = 1;
    int32_t DroppedRows = 0;  // background rows that could not be painted
    int32_t FileCodePage = 0;
    bool ByteOrderMark = false;  // false: the file was read as UTF-16 little-endian without a mark
    bool Packed = false;         // a packed label file: its definition gave the size
    bool ShowsPackedPicture = false;  // the packed file's picture bytes were shown, as the scale prints them
};

class ELabelPreviewError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the file as the label items do (a packed label file: the definition it carries), paints its
// background rows and writes the PNG: for a definition every dot of the design in black and white;
// for a packed label file with a background picture, what the scale prints from those bytes (the
// last dots of a picture whose dots do not fill whole bytes are not among them); with
// Monochrome false, the picture as painted. Throws
// ELabelPreviewError with a message for a person when the file cannot be read, the label is too
// large or empty, or the PNG cannot be written.
TLabelPreviewResult WriteLabelPreview(const std::filesystem::path& LabelFile, const std::filesystem::path& PngFile,
                                      const TLabelPreviewOptions& Options = {});

}  // namespace scalink
