// scalink-dev columns [TYPE]: the columns of a data type's import and export files, read from the
// item's own field table (name, record offset and size, codec each way, notes). `--markdown` without a
// type writes docs/file-formats.md (scripts/file_formats.sh).
#include "cli_command.h"
#include "data_type_names.h"
#include "json_text.h"

#include "items/field_codec_names.h"
#include "items/item_columns.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace scalink::cli {

namespace {

struct ColumnsOptions {
    std::string type;
    int digits = 0;  // 0: every layout
    bool json = false;
    bool markdown = false;
};

// The tables of one data type: one per PLU-number layout, or a single one (LFCodeCount 0) when
// both layouts give the same table.
struct TypeTables {
    int32_t code = 0;
    std::vector<TSDKItemColumns> layouts;
};

bool SameTable(TSDKItemColumns a, const TSDKItemColumns& b)
{
    a.LFCodeCount = b.LFCodeCount;
    return a == b;
}

std::optional<TypeTables> CollectTables(int32_t code, int digits)
{
    TypeTables tables{code, {}};
    if (digits != 0) {
        std::optional<TSDKItemColumns> one = DescribeItemColumns(code, digits);
        if (!one) return std::nullopt;
        tables.layouts.push_back(*one);
        return tables;
    }
    std::optional<TSDKItemColumns> eight = DescribeItemColumns(code, 8);
    std::optional<TSDKItemColumns> six = DescribeItemColumns(code, 6);
    if (!eight || !six) return std::nullopt;
    if (SameTable(*eight, *six)) {
        eight->LFCodeCount = 0;
        tables.layouts.push_back(*eight);
    } else {
        tables.layouts.push_back(*eight);
        tables.layouts.push_back(*six);
    }
    return tables;
}

bool HasContent(const TypeTables& tables)
{
    return std::any_of(tables.layouts.begin(), tables.layouts.end(),
                       [](const TSDKItemColumns& t) { return !t.Columns.empty() || !t.Notes.empty(); });
}

std::string LayoutTitle(const TSDKItemColumns& table)
{
    std::string title = table.LFCodeCount == 0
                            ? "All scales"
                            : "Scales with " + std::to_string(table.LFCodeCount) + "-digit PLU numbers";
    if (table.RecordSize > 0) title += " (record: " + std::to_string(table.RecordSize) + " bytes)";
    return title;
}

std::string OffsetText(const TSDKItemColumn& column)
{
    return column.Offset < 0 ? "-" : std::to_string(column.Offset);
}

std::string SizeText(const TSDKItemColumn& column)
{
    return column.Offset < 0 ? "-" : std::to_string(column.Size);
}

std::string Dash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

// Codec names used by the tables, with their notes, in name order.
std::map<std::string, std::string> CodecsUsed(const std::vector<TypeTables>& all)
{
    std::map<std::string, std::string> codecs;
    for (const TypeTables& tables : all) {
        for (const TSDKItemColumns& table : tables.layouts) {
            for (const TSDKItemColumn& column : table.Columns) {
                for (const std::string& name : {column.ImportCodec, column.ExportCodec}) {
                    if (!name.empty()) codecs.emplace(name, "");
                }
            }
        }
    }
    for (auto& [name, notes] : codecs) notes = CodecNotes(name);
    return codecs;
}

// ---- text ----

void PrintText(std::ostream& out, const TypeTables& tables)
{
    out << DataTypeText(tables.code) << " (data type " << tables.code << ")\n";
    if (!HasContent(tables)) {
        out << "No column table: its files are not tab-separated tables.\n";
        return;
    }
    if (!tables.layouts.front().Notes.empty()) out << tables.layouts.front().Notes << "\n";
    for (const TSDKItemColumns& table : tables.layouts) {
        if (table.Columns.empty()) continue;
        out << "\n" << LayoutTitle(table) << ":\n";
        size_t nameWidth = 6;
        for (const TSDKItemColumn& c : table.Columns) nameWidth = std::max(nameWidth, c.Name.size());
        auto row = [&](const std::string& name, const std::string& offset, const std::string& size,
                       const std::string& in, const std::string& outCodec, const std::string& notes) {
            std::ostringstream line;
            line << "  " << std::left << std::setw(static_cast<int>(nameWidth)) << name << "  " << std::right
                 << std::setw(6) << offset << "  " << std::setw(4) << size << "  " << std::left
                 << std::setw(10) << in << "  " << std::setw(10) << outCodec << "  " << notes;
            std::string text = line.str();
            text.erase(text.find_last_not_of(' ') + 1);
            out << text << "\n";
        };
        row("Column", "Offset", "Size", "Import", "Export", "Notes");
        for (const TSDKItemColumn& c : table.Columns)
            row(c.Name, OffsetText(c), SizeText(c), Dash(c.ImportCodec), Dash(c.ExportCodec), c.Notes);
    }
    const std::map<std::string, std::string> codecs = CodecsUsed({tables});
    if (codecs.empty()) return;
    out << "\nCodecs:\n";
    for (const auto& [name, notes] : codecs) out << "  " << name << ": " << notes << "\n";
}

// ---- JSON ----

void PrintJson(std::ostream& out, const TypeTables& tables)
{
    out << "{\n  \"dataType\": " << tables.code << ",\n  \"name\": " << JsonString(DataTypeText(tables.code))
        << ",\n  \"layouts\": [";
    for (size_t t = 0; t < tables.layouts.size(); ++t) {
        const TSDKItemColumns& table = tables.layouts[t];
        out << (t ? ",\n" : "\n") << "    {\n      \"digits\": " << table.LFCodeCount
            << ",\n      \"recordSize\": " << table.RecordSize
            << ",\n      \"notes\": " << JsonString(table.Notes) << ",\n      \"columns\": [";
        for (size_t i = 0; i < table.Columns.size(); ++i) {
            const TSDKItemColumn& c = table.Columns[i];
            out << (i ? ",\n" : "\n") << "        {\"name\": " << JsonString(c.Name)
                << ", \"offset\": " << c.Offset << ", \"size\": " << c.Size
                << ", \"import\": " << JsonString(c.ImportCodec)
                << ", \"export\": " << JsonString(c.ExportCodec) << ", \"notes\": " << JsonString(c.Notes)
                << "}";
        }
        out << (table.Columns.empty() ? "]" : "\n      ]") << "\n    }";
    }
    out << "\n  ],\n  \"codecs\": {";
    const std::map<std::string, std::string> codecs = CodecsUsed({tables});
    bool first = true;
    for (const auto& [name, notes] : codecs) {
        out << (first ? "\n" : ",\n") << "    " << JsonString(name) << ": " << JsonString(notes);
        first = false;
    }
    out << (codecs.empty() ? "}" : "\n  }") << "\n}\n";
}

// ---- Markdown ----

std::string Cell(const std::string& text)
{
    std::string cell;
    for (char c : text) {
        if (c == '|') cell += '\\';
        cell += c;
    }
    return cell;
}

void PrintMarkdownType(std::ostream& out, const TypeTables& tables)
{
    out << "## " << DataTypeText(tables.code) << " (data type " << tables.code << ")\n\n";
    if (!tables.layouts.front().Notes.empty()) out << Cell(tables.layouts.front().Notes) << "\n\n";
    for (const TSDKItemColumns& table : tables.layouts) {
        if (table.Columns.empty()) continue;
        out << LayoutTitle(table)
            << ":\n\n| Column | Offset | Size | Import | Export | Notes |\n|---|---:|---:|---|---|---|\n";
        for (const TSDKItemColumn& c : table.Columns) {
            out << "| " << Cell(c.Name) << " | " << OffsetText(c) << " | " << SizeText(c) << " | "
                << Cell(Dash(c.ImportCodec)) << " | " << Cell(Dash(c.ExportCodec)) << " | " << Cell(c.Notes)
                << " |\n";
        }
        out << "\n";
    }
}

void PrintMarkdownDocument(std::ostream& out, const std::vector<TypeTables>& all)
{
    out << "# Import and export file formats\n\n"
           "<!-- Generated by scripts/file_formats.sh from the items' own field tables"
           " (scalink-dev columns --markdown). Edit the items, then run the script; do not edit this file. "
           "-->\n\n"
           "An import file (sent to the scale) and an export file (read from it) are tab-separated text"
           " tables. The first line names the columns, matched without regard to letter case; columns may"
           " come in any order and unknown columns are ignored. Every further line is one record. Export"
           " files are UTF-8 with a byte-order mark; an import file's encoding is taken from its byte-order"
           " mark, or given after the file name as `name?codepage`.\n\n"
           "Offset and Size say where a column lies in the scale's binary record. Import and Export name"
           " the codec that converts it in each direction (`-`: that file does not carry the column)."
           " Where scales with 6-digit and 8-digit PLU numbers differ, both tables are shown."
           " `scalink-dev columns <type>` prints the same tables, `--json` for scripts.\n\n";
    out << "## Codecs\n\n| Codec | File text and record bytes |\n|---|---|\n";
    for (const auto& [name, notes] : CodecsUsed(all))
        out << "| " << Cell(name) << " | " << Cell(notes) << " |\n";
    out << "\n";
    std::vector<const TypeTables*> without;
    for (const TypeTables& tables : all) {
        if (HasContent(tables)) {
            PrintMarkdownType(out, tables);
        } else {
            without.push_back(&tables);
        }
    }
    if (without.empty()) return;
    out << "## Data types without a column table\n\n";
    for (const TypeTables* tables : without)
        out << "- " << DataTypeText(tables->code) << " (data type " << tables->code << ")\n";
}

int RunColumns(const ColumnsOptions& options)
{
    if (options.type.empty()) {
        std::vector<TypeTables> all;
        for (int32_t code : DescribedDataTypes()) {
            if (std::optional<TypeTables> tables = CollectTables(code, options.digits))
                all.push_back(*tables);
        }
        if (options.markdown) {
            PrintMarkdownDocument(std::cout, all);
            return kExitOk;
        }
        for (const TypeTables& tables : all)
            std::cout << std::left << std::setw(16) << DataTypeText(tables.code) << std::right << std::setw(6)
                      << tables.code << (HasContent(tables) ? "" : "  (no column table)") << "\n";
        return kExitOk;
    }
    const std::optional<int32_t> code = ParseDataType(options.type);
    if (!code) {
        std::cerr << "scalink-dev: unknown data type: " << options.type << "\n";
        return kExitUsage;
    }
    const std::optional<TypeTables> tables = CollectTables(*code, options.digits);
    if (!tables) {
        std::cerr << "scalink-dev: data type " << *code << " has no item\n";
        return kExitUsage;
    }
    if (options.json) {
        PrintJson(std::cout, *tables);
    } else if (options.markdown) {
        PrintMarkdownType(std::cout, *tables);
    } else {
        PrintText(std::cout, *tables);
    }
    return kExitOk;
}

void AddColumns(CLI::App& tool)
{
    auto options = std::make_shared<ColumnsOptions>();
    CLI::App* columns = tool.add_subcommand(
        "columns",
        "Show the columns of a data type's import and export files (no TYPE: list the data types)");
    columns->add_option("type", options->type, "data type, by name or number");
    columns
        ->add_option("--digits", options->digits, "only the table for scales with 6- or 8-digit PLU numbers")
        ->check(CLI::IsMember({6, 8}));
    auto* json = columns->add_flag("--json", options->json, "JSON for scripts");
    columns
        ->add_flag("--markdown", options->markdown,
                   "Markdown; without TYPE the whole of docs/file-formats.md")
        ->excludes(json);
    columns->callback([options] { ExitStatus() = RunColumns(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(70, AddColumns);

}  // namespace scalink::cli
