#!/usr/bin/env python3
"""Writes the tables the host bindings take from the public header, so that no binding carries a
hand-made copy of them: the progress and error codes with their English text (the header's
SDK_CODE_LIST and SDK_CODE_ALIASES), the data-type codes (SDK_DT_*), and the sizes and field offsets
of the packed records (the header's compile-time checks).

    gen_code_tables.py HEADER --python OUT.py
    gen_code_tables.py HEADER --csharp OUT.cs
"""
import argparse
import re
import sys

NUMBER = r"(0[xX][0-9A-Fa-f]+|\d+)"
C_STRING = r'"((?:[^"\\]|\\.)*)"'


def macro_body(header, name):
    """The lines of a multi-line #define NAME(X), without the continuation backslashes."""
    match = re.search(r"^#define\s+" + name + r"\(X\)[ \t]*\\\n((?:.*\\\n)*.*)$", header, re.M)
    if not match:
        raise SystemExit("gen_code_tables: the header has no #define %s(X)" % name)
    return match.group(1)


def c_string(literal):
    """The text of a C string literal's body (simple escapes only, as the header uses)."""
    escapes = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), literal)


def read_tables(header):
    codes = [(name, int(number, 0), c_string(text)) for name, number, text in re.findall(
        r"X\(\s*(SDK_\w+)\s*,\s*" + NUMBER + r"\s*,\s*" + C_STRING + r"\s*\)", macro_body(header, "SDK_CODE_LIST"))]
    aliases = [(name, int(number, 0)) for name, number in re.findall(
        r"X\(\s*(SDK_\w+)\s*,\s*" + NUMBER + r"\s*\)", macro_body(header, "SDK_CODE_ALIASES"))]
    if not codes:
        raise SystemExit("gen_code_tables: SDK_CODE_LIST holds no entry")
    # The text SDK_CodeText gives a number outside the list.
    function = re.search(r"SDK_CodeText\s*\([^)]*\)\s*\{(.*?)\n\}", header, re.S)
    unknown = function and re.search(r"default\s*:\s*return\s+" + C_STRING, function.group(1))
    if not unknown:
        raise SystemExit("gen_code_tables: SDK_CodeText has no default text")
    data_types = [(name, int(number, 0)) for name, number in re.findall(
        r"\bSDK_DT_(\w+)\s*(?:=|,)\s*" + NUMBER, header)]
    sizes = [(record, int(size)) for record, size in re.findall(
        r"STATIC_ASSERT\(\s*sizeof\((\w+)\)\s*==\s*(\d+)", header)]
    offsets = [(record, field, int(offset)) for record, field, offset in re.findall(
        r"STATIC_ASSERT\(\s*offsetof\((\w+),\s*(\w+)\)\s*==\s*(\d+)", header)]
    return codes, aliases, c_string(unknown.group(1)), data_types, sizes, offsets


def python_module(codes, aliases, unknown, data_types, sizes, offsets):
    out = ['"""Generated from include/scalink/scalink.h by bindings/gen_code_tables.py; do not edit."""', ""]
    out.append("# code -> (name, English text), as SDK_CodeText gives it")
    out.append("CODES = {")
    out += ["    %d: (%r, %r)," % (number, name, text) for name, number, text in codes]
    out += ["}", "", "# second names of codes listed above", "ALIASES = {"]
    out += ["    %r: %d," % (name, number) for name, number in aliases]
    out += ["}", "", "UNKNOWN_CODE_TEXT = %r" % unknown, "", "# data-type name (SDK_DT_ without prefix) -> code"]
    out.append("DATA_TYPES = {")
    out += ["    %r: %d," % (name, number) for name, number in data_types]
    out += ["}", "", "# record -> size in bytes", "RECORD_SIZES = {"]
    out += ["    %r: %d," % (record, size) for record, size in sizes]
    out += ["}", "", "# (record, field) -> offset in bytes", "FIELD_OFFSETS = {"]
    out += ["    (%r, %r): %d," % (record, field, offset) for record, field, offset in offsets]
    out += ["}", ""]
    return "\n".join(out)


def cs_string(text):
    return '"' + "".join(c if c.isprintable() and c not in '"\\' else "\\u%04x" % ord(c) for c in text) + '"'


def csharp_source(codes, aliases, unknown, data_types, sizes, offsets):
    out = ["// Generated from include/scalink/scalink.h by bindings/gen_code_tables.py; do not edit.",
           "using System.Collections.Generic;", "", "namespace Scalink", "{",
           "    /// <summary>The header's tables: codes with their text, data types, record sizes.</summary>",
           "    public static partial class CodeTables", "    {",
           "        /// <summary>Code to its name and English text, as SDK_CodeText gives it.</summary>",
           "        public static readonly Dictionary<uint, KeyValuePair<string, string>> Codes =",
           "            new Dictionary<uint, KeyValuePair<string, string>> {"]
    out += ["            { %d, new KeyValuePair<string, string>(%s, %s) }," % (number, cs_string(name), cs_string(text))
            for name, number, text in codes]
    out += ["        };", "", "        /// <summary>Second names of codes listed in Codes.</summary>",
            "        public static readonly Dictionary<string, uint> Aliases = new Dictionary<string, uint> {"]
    out += ["            { %s, %d }," % (cs_string(name), number) for name, number in aliases]
    out += ["        };", "", "        public const string UnknownCodeText = %s;" % cs_string(unknown), "",
            "        /// <summary>Data-type name (SDK_DT_ without prefix) to code.</summary>",
            "        public static readonly Dictionary<string, int> DataTypes = new Dictionary<string, int> {"]
    out += ["            { %s, %d }," % (cs_string(name), number) for name, number in data_types]
    out += ["        };", "", "        /// <summary>Record to its size in bytes.</summary>",
            "        public static readonly Dictionary<string, int> RecordSizes = new Dictionary<string, int> {"]
    out += ["            { %s, %d }," % (cs_string(record), size) for record, size in sizes]
    out += ["        };", "", "        /// <summary>\"Record.Field\" to the field's offset in bytes.</summary>",
            "        public static readonly Dictionary<string, int> FieldOffsets = new Dictionary<string, int> {"]
    out += ["            { %s, %d }," % (cs_string(record + "." + field), offset) for record, field, offset in offsets]
    out += ["        };", "    }", "}", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("header")
    parser.add_argument("--python", metavar="OUT")
    parser.add_argument("--csharp", metavar="OUT")
    args = parser.parse_args()
    with open(args.header, encoding="utf-8") as f:
        tables = read_tables(f.read())
    for path, make in ((args.python, python_module), (args.csharp, csharp_source)):
        if path:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(make(*tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
