/*
 * Converts note text between the tagged form used in text files and the scale's form, where an
 * attribute is U+001F followed by a digit. Import turns the three escapes into control characters
 * and every tag into a code. Export trims the text and escapes the control characters again. It
 * then closes the first run of each attribute with that attribute's end tag and writes every
 * remaining code as a start tag.
 */
#include "items/commodity/note_markup.h"

#include <array>
#include <string_view>

namespace scalink {
namespace {

constexpr char16_t kAttr = u'\x1F';

// Builds the result in a separate string and swaps it in only when there was at least one match,
// so text without a match is left untouched. Each search resumes after the previous match, so
// inserted text is never searched again.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    std::u16string out;
    size_t pos = 0;
    for (size_t hit = text.find(from); hit != std::u16string::npos; hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    if (pos == 0) return;
    out.append(text, pos);
    text = std::move(out);
}

// Every code unit up to the space counts as blank, including CR, LF, TAB and U+001F.
bool IsBlank(char16_t c) { return c <= u' '; }

std::u16string Trim(const std::u16string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

struct Attribute {
    char16_t digit;
    std::u16string_view startTag;
    std::u16string_view endTag;
};

// Export order: bold, underline, double, normal.
constexpr std::array<Attribute, 4> kAttributes = {{
    {u'1', u"<B>", u"</B>"},
    {u'2', u"<U>", u"</U>"},
    {u'3', u"<D>", u"</D>"},
    {u'0', u"<N>", u"</N>"},
}};

std::u16string Code(char16_t digit) { return std::u16string{kAttr, digit}; }

}  // namespace

std::u16string NoteMarkupToScaleText(const std::u16string& value)
{
    std::u16string text = value;
    ReplaceAll(text, u"{$0D}", u"\r");
    ReplaceAll(text, u"{$0A}", u"\n");
    ReplaceAll(text, u"{$09}", u"\t");
    ReplaceAll(text, u"<N>", Code(u'0'));
    ReplaceAll(text, u"<B>", Code(u'1'));
    ReplaceAll(text, u"<U>", Code(u'2'));
    ReplaceAll(text, u"<D>", Code(u'3'));
    ReplaceAll(text, u"</N>", Code(u'0'));
    ReplaceAll(text, u"</B>", Code(u'0'));
    ReplaceAll(text, u"</U>", Code(u'0'));
    ReplaceAll(text, u"</D>", Code(u'0'));
    return text;
}

std::u16string ScaleTextToNoteMarkup(const std::u16string& text)
{
    // Trimming would strip a leading attribute code's U+001F together with the blanks.
    std::u16string out = Trim(text);
    if (!text.empty() && text[0] == kAttr) out.insert(out.begin(), kAttr);

    ReplaceAll(out, u"\r", u"{$0D}");
    ReplaceAll(out, u"\n", u"{$0A}");
    ReplaceAll(out, u"\t", u"{$09}");

    const std::u16string close = Code(u'0');
    for (const Attribute& a : kAttributes) {
        const size_t start = out.find(Code(a.digit));
        if (start == std::u16string::npos) continue;
        // Searching from start + 2 skips the code just found, so for the normal attribute the
        // close search cannot hit its own start. Example: U+001F '1' "AB" U+001F '0' "C" becomes
        // U+001F '1' "AB</B>C" here and "<B>AB</B>C" after the loop below.
        const size_t end = out.find(close, start + 2);
        if (end == std::u16string::npos) continue;
        out.replace(end, close.size(), a.endTag);
    }
    for (const Attribute& a : {kAttributes[3], kAttributes[0], kAttributes[1], kAttributes[2]}) {
        ReplaceAll(out, Code(a.digit), a.startTag);
    }
    return out;
}

int NoteLineCount(const std::u16string& scaleText)
{
    if (scaleText.empty()) return 0;
    // Example: "a\rb\r" gives 3.
    int lines = 1;
    for (char16_t c : scaleText) {
        if (c == u'\r') ++lines;
    }
    return lines;
}

}  // namespace scalink
