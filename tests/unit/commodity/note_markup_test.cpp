#include "items/commodity/note_markup.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

struct MarkupCase {
    std::u16string file;   // value in the text file
    std::u16string scale;  // text on the scale
    int lines;
};

// Values that survive file -> scale -> file unchanged.
const MarkupCase kRoundTrips[] = {
    {u"", u"", 0},
    {u"plain", u"plain", 1},
    {u"<B>Fresh</B> daily", u"\x1F" u"1Fresh\x1F" u"0 daily", 1},
    {u"one{$0D}two", u"one\rtwo", 2},
    {u"a{$0D}{$0A}b{$09}c", u"a\r\nb\tc", 2},
    {u"<U>u</U><D>d</D><N>n</N>", u"\x1F" u"2u\x1F" u"0\x1F" u"3d\x1F" u"0\x1F" u"0n\x1F" u"0", 1},
    // Only the first run of a kind gets its end tag back; the second closes with <N>.
    {u"<B>x</B> and <B>y<N>", u"\x1F" u"1x\x1F" u"0 and \x1F" u"1y\x1F" u"0", 1},
};

TEST(NoteMarkup, RoundTripsBothWays)
{
    for (const MarkupCase& c : kRoundTrips) {
        EXPECT_EQ(NoteMarkupToScaleText(c.file), c.scale);
        EXPECT_EQ(ScaleTextToNoteMarkup(c.scale), c.file);
        EXPECT_EQ(NoteLineCount(c.scale), c.lines);
    }
}

TEST(NoteMarkup, ImportMapsEveryEndTagToNormal)
{
    EXPECT_EQ(NoteMarkupToScaleText(u"</B></U></D></N>"),
              u"\x1F" u"0\x1F" u"0\x1F" u"0\x1F" u"0");
    // Tags are case-sensitive; unknown tags pass through.
    EXPECT_EQ(NoteMarkupToScaleText(u"<b><I>"), u"<b><I>");
}

TEST(NoteMarkup, ExportTrimsButKeepsLeadingAttribute)
{
    EXPECT_EQ(ScaleTextToNoteMarkup(std::u16string(u"  hi \0\0\0", 8)), u"hi");
    EXPECT_EQ(ScaleTextToNoteMarkup(std::u16string(u"\x1F" u"1bold\x1F" u"0\0\0", 11)), u"<B>bold</B>");
    // A code whose run never closes stays a start tag.
    EXPECT_EQ(ScaleTextToNoteMarkup(u"\x1F" u"3open"), u"<D>open");
    // An end code before any start code is a <N> start tag.
    EXPECT_EQ(ScaleTextToNoteMarkup(u"a\x1F" u"0b\x1F" u"1c"), u"a<N>b<B>c");
}

}  // namespace
}  // namespace scalink
