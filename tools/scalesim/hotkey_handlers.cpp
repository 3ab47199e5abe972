// The scale side of the hotkey table (210 keys of 4 or 8 bytes) and the delete of the hotkey file
// (the file arrives with the first TrueType slot's command, see image_file_handlers.cpp).
#include "tools/scalesim/table_handler_kit.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindHotkey = 3;
constexpr int32_t kKindHotkeyFile = 12293;
constexpr size_t kKeys = 210;
constexpr size_t kHotkeyPacketBytes = 256;

TSlotTableShape HotkeyShape(const TSimScale& scale)
{
    const size_t record = ScaleLFCodeDigits(scale) == 6 ? 4 : 8;
    return {kKindHotkey, record, kHotkeyPacketBytes / record, kKeys};
}

std::vector<TMyBytes> HandleHotkeyDown(TSimScale& scale, const TSimRequest& request)
{
    return SlotTableDownload(HotkeyShape(scale))(scale, request);
}

std::vector<TMyBytes> HandleHotkeyUp(TSimScale& scale, const TSimRequest& request)
{
    return SlotTableUpload(HotkeyShape(scale))(scale, request);
}

}  // namespace

SCALESIM_HANDLER(0xD522, HandleHotkeyDown);
SCALESIM_HANDLER(0x6521, HandleHotkeyUp);
SCALESIM_HANDLER(0xA001, ClearTable(kKindHotkeyFile));

}  // namespace scalink::sim
