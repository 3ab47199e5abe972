/*
 * Turns a scale's identity record into an ordered list of fields, each with a JSON name, a label,
 * a JSON value and a display text. The table, the key-value lines and both JSON printers draw on
 * that one list, so a field added in Fields appears in every output. Dotted IPv4 text is converted
 * to and from the library's 32-bit address, first octet in the high byte.
 */
#include "device_output.h"
#include "json_text.h"

#include <cstdio>
#include <iomanip>

namespace scalink::cli {

namespace {

// One entry serves every output: key and json for scripts, label and text for people.
struct Field {
    std::string key;    // JSON name
    std::string label;  // for people
    std::string json;   // JSON value, already encoded
    std::string text;   // for people
};

// A fixed text field of a scale record: up to the first zero byte, blanks trimmed, other bytes
// outside printable ASCII shown as '?'.
std::string FieldText(const uint8_t* bytes, size_t size)
{
    // Stops at the first zero byte or at size, so an unterminated field is still read safely; for
    // example " AB\x01 " becomes " AB? " and then "AB?".
    std::string text;
    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '?';
    // An all-blank or empty field gives an empty string rather than an npos-based substring.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Bytes as upper-case hex pairs split by spaces, e.g. {0x1A, 0x02} gives "1A 02"; buf holds two
// digits and the null.
std::string Hex(const uint8_t* bytes, size_t size)
{
    std::string text;
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i) text += ' ';
        text += buf;
    }
    return text;
}

Field Number(const std::string& key, const std::string& label, uint64_t value)
{
    return {key, label, std::to_string(value), std::to_string(value)};
}

Field Text(const std::string& key, const std::string& label, const std::string& value)
{
    return {key, label, JsonString(value), value};
}

// The order here is relied on: PrintDeviceTable picks columns by index into this list.
std::vector<Field> Fields(const TSDKDeviceInfo& d)
{
    char version[16];
    std::snprintf(version, sizeof version, "0x%04X", d.Version);
    char km[32];
    std::snprintf(km, sizeof km, "%.3f", d.PrinterKm);
    // Version is a decimal number in JSON, but for people it reads as, for example, "0x0102
    // (258)".
    return {
        Text("address", "Address", AddressText(d.Addr)),
        Number("port", "Port", d.Port),
        Text("device_no", "Device no.", FieldText(d.DeviceNo, sizeof d.DeviceNo)),
        {"version", "Version", std::to_string(d.Version), std::string(version) + " (" + std::to_string(d.Version) + ")"},
        Number("board_type", "Board type", d.BoardType),
        Number("language_id", "Language id", d.LanguageID),
        Number("key_id", "Keyboard id", d.KeyID),
        Number("plu_storage", "PLU storage", d.PLUStorage),
        Number("note1_storage", "Note 1 storage", d.Note1Storage),
        Number("note2_storage", "Note 2 storage", d.Note2Storage),
        Number("note3_storage", "Note 3 storage", d.Note3Storage),
        Number("note4_storage", "Note 4 storage", d.Note4Storage),
        Text("print_enable_date", "Print enable date", Hex(d.PrintEnableDate, sizeof d.PrintEnableDate)),
        {"printer_km", "Printer km", km, km},
        Number("printer_paper_count", "Printer paper count", d.PrinterPaperCount),
        Number("ethernet_mode", "Ethernet mode", d.EthernetMode),
        Text("mac", "MAC address", FieldText(d.MacAddr, sizeof d.MacAddr)),
    };
}

}  // namespace

std::string AddressText(uint32_t addr)
{
    return std::to_string(addr >> 24) + "." + std::to_string((addr >> 16) & 0xFF) + "." +
           std::to_string((addr >> 8) & 0xFF) + "." + std::to_string(addr & 0xFF);
}

// Four decimal numbers of 0 to 255 split by dots, none with a leading zero (which some systems read
// as octal); nothing else.
std::optional<uint32_t> ParseAddress(const std::string& text)
{
    uint32_t addr = 0;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const size_t start = at;
        uint32_t value = 0;
        // At most three digits are read per part, so "1234.0.0.1" reads 123 and then fails on '4'
        // where a dot is required.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3)
            value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
        // Rejects an empty part, a value over 255, and a multi-digit part starting with '0' such
        // as "01"; a lone "0" passes.
        if (at == start || value > 255 || (at - start > 1 && text[start] == '0')) return std::nullopt;
        addr = addr << 8 | value;
    }
    if (at != text.size()) return std::nullopt;
    return addr;
}

void PrintDeviceTable(std::ostream& out, const std::vector<TSDKDeviceInfo>& devices)
{
    // Address, port, device no., version, board type, PLU storage, MAC.
    static const size_t kColumns[] = {0, 1, 2, 3, 4, 7, 16};
    std::vector<std::vector<std::string>> rows{{"ADDRESS", "PORT", "DEVICE NO", "VERSION", "BOARD", "PLU STORAGE", "MAC"}};
    for (const TSDKDeviceInfo& device : devices) {
        const std::vector<Field> fields = Fields(device);
        std::vector<std::string> row;
        // The version text is cut to its six-character hex form, e.g. "0x0102 (258)" becomes
        // "0x0102".
        for (size_t column : kColumns) row.push_back(column == 3 ? fields[column].text.substr(0, 6) : fields[column].text);
        rows.push_back(row);
    }
    // Widths are taken over the header row too, so each column is as wide as its widest cell.
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            out << row[i];
            // Each column but the last is padded to its width plus two spaces; the last gets no
            // trailing blanks.
            if (i + 1 < row.size()) out << std::string(widths[i] - row[i].size() + 2, ' ');
        }
        out << '\n';
    }
}

void PrintDeviceDetails(std::ostream& out, const TSDKDeviceInfo& device)
{
    // Labels are left-aligned in 21 characters, colon included, so the values line up.
    for (const Field& field : Fields(device)) out << std::left << std::setw(21) << (field.label + ":") << field.text << '\n';
}

// indent pads the field lines and the closing brace, but not the opening brace, which the caller
// places where it wants.
void PrintDeviceJson(std::ostream& out, const TSDKDeviceInfo& device, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    const std::vector<Field> fields = Fields(device);
    out << "{\n";
    for (size_t i = 0; i < fields.size(); ++i)
        out << pad << "  " << JsonString(fields[i].key) << ": " << fields[i].json << (i + 1 < fields.size() ? ",\n" : "\n");
    out << pad << "}";
}

void PrintDevicesJson(std::ostream& out, const std::vector<TSDKDeviceInfo>& devices)
{
    out << "[";
    for (size_t i = 0; i < devices.size(); ++i) {
        out << (i ? ",\n  " : "\n  ");
        PrintDeviceJson(out, devices[i], 2);
    }
    // With no devices the output is "[]" on one line.
    out << (devices.empty() ? "]\n" : "\n]\n");
}

}  // namespace scalink::cli
