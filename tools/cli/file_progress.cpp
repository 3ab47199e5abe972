/*
 * Maps a data type and direction to a meter that converts packet progress reports into bytes. For
 * types that transfer a file, For picks how many packets come before and after the file's data and
 * how many bytes each packet carries. MovesWholeFile uses the explicit list plus whether For
 * yields a meter in either direction.
 */
#include "file_progress.h"

#include <algorithm>

namespace scalink::cli {

FileProgressMeter::FileProgressMeter(uint32_t leading, uint32_t trailing, uint32_t chunkBytes,
                                     std::optional<uint64_t> fileSize)
    : leading_(leading), trailing_(trailing), chunkBytes_(chunkBytes), fileSize_(fileSize)
{
}

FileBytes FileProgressMeter::operator()(uint32_t done, uint32_t total) const
{
    // Packets outside the file's data are dropped from the total; a total no larger than leading
    // plus trailing counts as no data.
    const uint64_t chunks = total > leading_ + trailing_ ? total - leading_ - trailing_ : 0;
    const uint64_t all = fileSize_ ? *fileSize_ : chunks * chunkBytes_;
    // Example: a firmware push (1, 1, 1024) of a 5000-byte file, report 3 of 7: sent = 2 × 1024 =
    // 2048, all = 5000. At 7 of 7, sent = 6144 is capped to 5000.
    const uint64_t sent = done > leading_ ? uint64_t{done - leading_} * chunkBytes_ : 0;
    // The cap handles the last packet being only partly full.
    return {std::min(sent, all), all};
}

bool MovesWholeFile(int32_t dataType)
{
    switch (dataType) {
        case SDK_DT_RX4_PARAMETER:
        case SDK_DT_LOG_FILE_ZIP:
        case SDK_DT_FILE_DB:
        case SDK_DT_CONFIG:
        case SDK_DT_LABEL_FILE:
        case SDK_DT_RX4_HOTKEY_FILE:
        case SDK_DT_RX4_PROGRAM:
        case SDK_DT_TOUCH_PARAM_SETTING:
        case SDK_DT_TOUCH_SCALE_HOTKEY:
            return true;
        default:
            // Any other type counts as a whole file when a push or pull meter exists for it.
            return FileProgressMeter::For(dataType, ptDown, std::nullopt).has_value() ||
                   FileProgressMeter::For(dataType, ptUp, std::nullopt).has_value();
    }
}

std::optional<FileProgressMeter> FileProgressMeter::For(int32_t dataType, TSDKProcType procType,
                                                        std::optional<uint64_t> fileSize)
{
    if (procType == ptDown) {
        switch (dataType) {
            case SDK_DT_FONT:
                // Leading 0, trailing 0 and one byte per step pass the report through unchanged as
                // bytes.
                return FileProgressMeter(0, 0, 1, std::nullopt);  // reported in bytes
            case SDK_DT_FIRMWARE:
            case SDK_DT_AD_MODULE:
            case SDK_DT_PRINTER_MODULE:
            case SDK_DT_FLASH_ERASE:
            case SDK_DT_BOOT_SYSTEM:
                return FileProgressMeter(1, 1, 1024, fileSize);
            case SDK_DT_TTF1:
            case SDK_DT_TTF2:
            case SDK_DT_TTF3:
            case SDK_DT_TTF4:
            case SDK_DT_IMG_MAP_FILE:
            case SDK_DT_LOGO:
            case SDK_DT_AD_IMAGE:
            case SDK_DT_AD_VIDEO:
            case SDK_DT_AUTO_MODE_FORM:
            case SDK_DT_DEL_HOTKEY:
                return FileProgressMeter(1, 0, 1024, fileSize);
            case SDK_DT_ZIP_FILE:
                return FileProgressMeter(0, 0, 1024, fileSize);
            default:
                return std::nullopt;
        }
    }
    if (procType == ptUp) {
        // The size is known only from the scale's answer: the total of the reports gives it.
        if (dataType == SDK_DT_ZIP_FILE) return FileProgressMeter(1, 1, 1024, std::nullopt);
        // Packets here carry 1020 bytes each, not 1024.
        if (dataType == SDK_DT_IMG_MAP_FILE) return FileProgressMeter(1, 0, 1020, std::nullopt);
    }
    return std::nullopt;
}

}  // namespace scalink::cli
