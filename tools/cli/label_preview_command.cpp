// scalink label preview FILE -o PNG: the black-and-white background picture of a label definition
// file, every dot of its design, or of a packed label file as the scale prints it. The library builds
// it as the label caches carry it (SDK_GetHttpStreamW, data type 8195, in memory); the picture's size
// comes from the file's label row, read here.
#include "cli_command.h"

#include "label_definition_size.h"
#include "label_pack_command.h"
#include "packed_label_parts.h"
#include "existing_file.h"
#include "png_file.h"
#include "temp_files.h"
#include "utf8_path.h"

#include <scalink/scalink.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

namespace {

struct LabelPreviewOptions {
    std::string labelFile;
    std::string pngFile;
};

void SDK_CALL ClearBytes(void* context) { static_cast<std::vector<uint8_t>*>(context)->clear(); }

int32_t SDK_CALL AppendBytes(void* context, const void* data, int32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                        bytes + count);
    return count;
}

// The background part of the combined label cache: format, background and label file caches, then
// their three lengths. Empty when the cache does not have that form.
std::vector<uint8_t> BackgroundCache(const std::vector<uint8_t>& cache)
{
    if (cache.size() < 12) return {};
    const uint8_t* trailer = cache.data() + cache.size() - 12;
    const uint64_t format = LittleEndian32(trailer), background = LittleEndian32(trailer + 4),
                   file = LittleEndian32(trailer + 8);
    if (format + background + file + 12 != cache.size()) return {};
    return {cache.begin() + static_cast<std::ptrdiff_t>(format),
            cache.begin() + static_cast<std::ptrdiff_t>(format + background)};
}

[[nodiscard]] int Failure(const std::string& message)
{
    std::cerr << "scalink: " << message << "\n";
    return kExitFailed;
}

// The packed background picture the library makes of a label file (the background part of the
// combined label cache), checked to hold the whole bytes of a width x height picture; none otherwise.
std::optional<std::vector<uint8_t>> PackedBackground(const std::filesystem::path& file, uint64_t pixels)
{
    std::vector<uint8_t> cache;
    TSDKHostStream stream{&cache, ClearBytes, AppendBytes};
    if (SDK_GetHttpStreamW(file.u16string().c_str(), &stream, SDK_DT_LABEL_CACHE) == 0) return std::nullopt;
    // (width x height) div 8 bytes, rows running on without alignment, 1 = printed, padded with zeros
    // to whole 256-byte pages.
    std::vector<uint8_t> packed = BackgroundCache(cache);
    const uint64_t needed = pixels / 8;
    if (packed.size() < needed || packed.size() > (needed + 255) / 256 * 256) return std::nullopt;
    return packed;
}

// The design dot for dot. The scale receives whole bytes only, so the last dots of a label whose
// dots do not fill whole bytes are not in its picture: the library is asked for the picture of the
// same label one millimetre taller, whose first rows are the label's every dot.
std::optional<std::vector<uint8_t>> DesignPicture(const std::vector<uint8_t>& fileBytes, const LabelDefinitionSize& size)
{
    const auto taller = TallerLabelDefinition(fileBytes);
    if (!taller) return std::nullopt;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("scalink-preview-" + std::to_string(CurrentProcessId()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(taller->data()), static_cast<std::streamsize>(taller->size()));
        if (!out.good()) return std::nullopt;
    }
    auto packed = PackedBackground(file, static_cast<uint64_t>(size.Width) * static_cast<uint64_t>(size.Height + 8));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return packed;
}

int RunLabelPreview(const LabelPreviewOptions& options)
{
    std::ifstream in(PathOf(options.labelFile), std::ios::binary);
    const std::vector<uint8_t> fileBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return Failure("cannot read " + options.labelFile);
    const LabelDefinitionSize size = ReadLabelDefinitionSize(fileBytes);
    if (size.Width <= 0 || size.Height <= 0)
        return Failure("the label row gives the label no width or no height: nothing to show");
    const uint64_t pixels = static_cast<uint64_t>(size.Width) * static_cast<uint64_t>(size.Height);
    // The library's limits of a label picture.
    if (size.Width > 65535 || size.Height > 65535 || pixels > (uint64_t{1} << 24))
        return Failure("the label is larger than a label picture may be (at most 65535 dots a side and 16777216 "
                       "dots in all)");

    // A definition shows its design, every dot; a packed label file what the scale prints from it.
    std::optional<std::vector<uint8_t>> packed;
    const bool wholeBytes = size.Packed || pixels % 8 == 0;
    if (!wholeBytes) packed = DesignPicture(fileBytes, size);
    const bool design = packed.has_value() || !size.Packed;
    if (!packed) packed = PackedBackground(PathOf(options.labelFile), pixels);
    if (!packed) return Failure("the library could not make the label's background picture from " + options.labelFile);

    if (!size.ByteOrderMark && !size.Packed)
        std::cerr << "scalink: warning: " << options.labelFile
                  << " has no byte-order mark and was read as UTF-16 little-endian, as the scale items read it;"
                     " save it as UTF-8 with a mark or as UTF-16 with a mark\n";
    std::vector<uint8_t> black(pixels);
    const uint64_t bits = static_cast<uint64_t>(packed->size()) * 8;
    for (uint64_t i = 0; i < pixels && i < bits; ++i) black[i] = ((*packed)[i / 8] >> (7 - i % 8)) & 1;
    if (!WriteBlackWhitePng(PathOf(options.pngFile), static_cast<uint32_t>(size.Width), static_cast<uint32_t>(size.Height), black))
        return Failure("cannot write " + options.pngFile);
    std::cout << "wrote " << options.pngFile
              << (design ? "" : " (the packed label file's picture, as the scale prints it)") << ": label "
              << size.LabelNo << ", " << size.Width << " x " << size.Height << " dots (" << size.Width / 8.0 << " x "
              << size.Height / 8.0 << " mm)\n";
    return kExitOk;
}

void AddLabel(CLI::App& tool)
{
    CLI::App* label = tool.add_subcommand("label", "Label definition files");
    label->require_subcommand(1);
    auto options = std::make_shared<LabelPreviewOptions>();
    CLI::App* preview = label->add_subcommand(
        "preview",
        "Draw the background elements of a label definition file, every dot of the design, or show a packed label "
        "file's background picture as the scale prints it (PNG)");
    preview->add_option("file", options->labelFile, "label definition file or packed label file")->required()->check(ExistingFile());
    preview->add_option("-o,--output", options->pngFile, "PNG file to write")->required();
    preview->callback([options] { ExitStatus() = RunLabelPreview(*options); });
    AddLabelPack(*label);
}

}  // namespace

SCALINK_CLI_COMMAND(80, AddLabel);

}  // namespace scalink::cli
