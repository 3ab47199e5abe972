// Printing scale identities: a table or "key: value" lines for people, JSON for scripts.
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace scalink::cli {

// Dotted IPv4 text to the library's address integer (first octet most significant).
std::optional<uint32_t> ParseAddress(const std::string& text);
// The address integer as dotted text.
std::string AddressText(uint32_t addr);

void PrintDeviceTable(std::ostream& out, const std::vector<TSDKDeviceInfo>& devices);
void PrintDeviceDetails(std::ostream& out, const TSDKDeviceInfo& device);
void PrintDeviceJson(std::ostream& out, const TSDKDeviceInfo& device, int indent);
void PrintDevicesJson(std::ostream& out, const std::vector<TSDKDeviceInfo>& devices);

}  // namespace scalink::cli
