// The scale side of the firmware files: main program, weighing module and printer module, each
// checked by its size and MD5 and kept as the scale's current firmware of that kind.
#include "tools/scalesim/file_transfer_kit.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindMainFirmware = 4097;
constexpr int32_t kKindADModule = 4098;
constexpr int32_t kKindPrinter = 4099;

}  // namespace

SCALESIM_HANDLER(0xDFA1, FirmwareFileHandler(kKindMainFirmware, 204800, 3145728));
SCALESIM_HANDLER(0xDFAD, FirmwareFileHandler(kKindADModule, 30720, 51200));
SCALESIM_HANDLER(0xDFA2, FirmwareFileHandler(kKindPrinter, 40960, 153600));

}  // namespace scalink::sim
