// Splitting lines and matching header columns to record fields.
#include "items/sdk_utils.h"

#include <algorithm>

namespace scalink {

namespace {

// Only A-Z are folded, as the import files have always been matched.
std::u16string LowerAZ(std::u16string_view text)
{
    // Works on a copy and folds only ASCII A-Z, so other letters keep their case: u"PluNo" becomes
    // u"pluno", but a non-ASCII capital stays as it is.
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return lower;
}

size_t UsableFieldCount(const TSDKRAMFieldDynArray& fields, int32_t count)
{
    // Keeps the caller's count within 0 and the number of descriptors. With 10 descriptors, a
    // count of 12 uses all 10, and a count of -3 uses none.
    return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(fields.size())));
}

}  // namespace

TMyStrings TSDKUtils::SplitString(const std::u16string& Text, const std::u16string& Separator)
{
    TMyStrings parts;
    // Empty text has no parts. An empty separator would match at every position, so the whole text
    // is returned as one part.
    if (Text.empty()) return parts;
    if (Separator.empty()) return {Text};
    if (Separator.size() == 1) {
        // One pass to count the parts spares the vector its reallocations on lines of many columns.
        const char16_t sep = Separator[0];
        parts.reserve(static_cast<size_t>(std::count(Text.begin(), Text.end(), sep)) + 1);
        size_t start = 0;
        // Each match ends a part at pos, and the next part starts just after it. The tail after
        // the last separator is always added, so "a\t\tb" gives "a", "", "b", and "a\t" gives "a",
        // "".
        for (size_t pos; (pos = Text.find(sep, start)) != std::u16string::npos; start = pos + 1)
            parts.emplace_back(Text, start, pos - start);
        parts.emplace_back(Text, start, std::u16string::npos);
        return parts;
    }
    size_t start = 0;
    for (size_t pos; (pos = Text.find(Separator, start)) != std::u16string::npos;
         start = pos + Separator.size())
        parts.emplace_back(Text, start, pos - start);
    parts.emplace_back(Text, start, std::u16string::npos);
    return parts;
}

TMyIntegers TSDKUtils::GetFieldLineIndexs(const std::u16string& FieldsLine,
                                          const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount)
{
    return GetFieldLineIndexs(SplitString(FieldsLine, u"\t"), FieldDefine, FieldCount);
}

TMyIntegers TSDKUtils::GetFieldLineIndexs(const TMyStrings& FieldsLine,
                                          const TSDKRAMFieldDynArray& FieldDefine, int32_t FieldCount)
{
    const size_t count = UsableFieldCount(FieldDefine, FieldCount);
    std::vector<std::u16string> names(count);
    // The descriptor names are lower-cased once here rather than once per header column.
    for (size_t f = 0; f < count; ++f) names[f] = LowerAZ(FieldDefine[f].ImportName);

    TMyIntegers indexes(FieldsLine.size(), -1);
    for (size_t i = 0; i < FieldsLine.size(); ++i) {
        const std::u16string column = LowerAZ(FieldsLine[i]);
        // std::find stops at the first match, so when two descriptors share an ImportName the
        // lower index wins. Header columns that match no name stay -1.
        const auto it = std::find(names.begin(), names.end(), column);
        if (it != names.end()) indexes[i] = static_cast<int32_t>(it - names.begin());
    }
    return indexes;
}

int32_t TSDKUtils::GetFieldIndex(const TMyStringsDynArray& StringDataItems, const std::u16string& FieldName)
{
    // With no rows there is no header, so no column can be named.
    if (StringDataItems.empty()) return -1;
    const std::u16string name = LowerAZ(FieldName);
    const TMyStrings& header = StringDataItems.front();
    for (size_t i = 0; i < header.size(); ++i)
        if (LowerAZ(header[i]) == name) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace scalink
