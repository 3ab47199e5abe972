// The font family that fontconfig offers for a wanted one (the family itself where installed).
#pragma once

#include <string>

namespace scalink {

std::string ClosestFontFamily(const std::string& Family);

}  // namespace scalink
