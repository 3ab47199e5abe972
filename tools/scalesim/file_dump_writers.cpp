// What `scalesim --dump DIR` writes for the files a scale holds: each firmware, font slot, picture,
// video, form, image map and zip file as the file itself beside its MD5, the font package's files by
// command with its code page, and the images checked by MD5 under their own names.
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/sim_scale.h"

#include "items/code_page.h"
#include "items/md5_text.h"

#include <cstdio>
#include <string>

namespace scalink::sim {
namespace {

// The kind's file (key 0) as folder/name, and its MD5 as folder/name.md5.
TSimDumpWriter HeldFileWriter(std::string name)
{
    return [name](TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder) {
        const auto file = records.find(0);
        if (file == records.end()) return;
        WriteDumpFile(folder / name, file->second);
        WriteDumpFile(folder / (name + ".md5"), Md5Text(file->second) + "  " + name + "\n");
    };
}

void DumpFontPackage(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    for (const auto& [key, bytes] : records) {
        if (key == 0) {
            const uint32_t codePage = bytes.size() == 4 ? uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                                              uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24
                                                        : 0;
            WriteDumpFile(folder / "codepage.txt", std::to_string(codePage) + "\n");
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "font-%04X.bin", static_cast<unsigned>(key));
        WriteDumpFile(folder / name, bytes);
    }
}

// An image record: 1 byte N, N name bytes (the scale's code page), 1 byte M, M MD5 characters, the
// image. Names become file names in UTF-8, with anything that would leave the folder replaced.
void DumpImages(TSimScale& scale, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    std::string list;
    for (const auto& entry : records) {
        const TMyBytes& image = entry.second;
        if (image.empty() || size_t{image[0]} + 2 > image.size()) continue;
        const size_t n = image[0];
        const size_t m = image[1 + n];
        if (2 + n + m > image.size()) continue;
        const TMyBytes utf8 = EncodeText(DecodeText(image.data() + 1, n, scale.Identity().CodePage), kCodePageUTF8);
        std::string name(utf8.begin(), utf8.end());
        for (char& c : name) {
            if (c == '/' || c == '\\' || c == '\0') c = '_';
        }
        if (name.empty() || name == "." || name == "..") name = "image-" + std::to_string(entry.first);
        WriteDumpFile(folder / name, TMyBytes(image.begin() + static_cast<ptrdiff_t>(2 + n + m), image.end()));
        list += std::string(image.begin() + static_cast<ptrdiff_t>(2 + n), image.begin() + static_cast<ptrdiff_t>(2 + n + m)) +
                "  " + name + "\n";
    }
    WriteDumpFile(folder / "md5.txt", list);
}

}  // namespace

SCALESIM_DUMP_WRITER(35, "ttf1", HeldFileWriter("font.ttf"));
SCALESIM_DUMP_WRITER(36, "ttf2", HeldFileWriter("font.ttf"));
SCALESIM_DUMP_WRITER(37, "ttf3", HeldFileWriter("font.ttf"));
SCALESIM_DUMP_WRITER(38, "ttf4", HeldFileWriter("font.ttf"));
SCALESIM_DUMP_WRITER(40, "imagemap", HeldFileWriter("imagemap.bin"));
SCALESIM_DUMP_WRITER(43, "images", DumpImages);
SCALESIM_DUMP_WRITER(4096, "font", DumpFontPackage);
SCALESIM_DUMP_WRITER(4097, "firmware", HeldFileWriter("firmware.bin"));
SCALESIM_DUMP_WRITER(4098, "admodule", HeldFileWriter("admodule.bin"));
SCALESIM_DUMP_WRITER(4099, "printer", HeldFileWriter("printer.bin"));
SCALESIM_DUMP_WRITER(4103, "logo", HeldFileWriter("logo.bin"));
SCALESIM_DUMP_WRITER(4104, "adimage", HeldFileWriter("adimage.bin"));
SCALESIM_DUMP_WRITER(4105, "advideo", HeldFileWriter("advideo.bin"));
SCALESIM_DUMP_WRITER(4106, "automodeform", HeldFileWriter("automodeform.bin"));
SCALESIM_DUMP_WRITER(12288, "zip", HeldFileWriter("images.zip"));
SCALESIM_DUMP_WRITER(12293, "hotkeyfile", HeldFileWriter("hotkeys.bin"));

}  // namespace scalink::sim
