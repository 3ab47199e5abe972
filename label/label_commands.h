// The Sttp commands of label transfers, shared by the label items and the emulated scale.
#pragma once

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdLabelFormatDown = 0xD525;      // Param page, PackageNO label (8 bits)
inline constexpr uint16_t kCmdLabelBackGroundDown = 0xD526;  // Param page, PackageNO label (8 bits)
inline constexpr uint16_t kCmdLabelFileDown = 0xD551;        // Param label (16 bits), PackageNO block (8 bits)
// The label directory: byte n - 1 of the answer is not zero when label n exists. The label format's
// upload asks with it as well.
inline constexpr uint16_t kCmdLabelDirectory = 0x6524;
// A label file block: Param label, PackageNO block. The background's upload asks with Param 0.
inline constexpr uint16_t kCmdLabelBlockUp = 0x6525;

}  // namespace scalink
