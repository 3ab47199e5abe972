// New GUIDs as text: 128 random bits written as 32 upper-case hexadecimal digits.
#pragma once

#include <string>

namespace scalink {

std::string NewGuidText();

}  // namespace scalink
