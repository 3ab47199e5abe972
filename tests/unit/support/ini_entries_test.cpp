// The INI reader gives the same entries on every platform (inih on Linux, our own reader on
// Windows): this table runs in both builds.
#include "support/ini_entries.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scalink {
namespace {

// Flattens entries into one "[Section]Key=Value|" string in read order, so a whole parse is
// checked with one comparison and any missing, extra or reordered entry shows in the failure text.
std::string Joined(const std::vector<TIniEntry>& Entries)
{
    std::string text;
    for (const TIniEntry& e : Entries) text += "[" + e.Section + "]" + e.Key + "=" + e.Value + "|";
    return text;
}

// Each case pairs raw INI text with the flattened entries it must give. A semicolon starts a
// comment only after whitespace, so "12 ; inline comment" loses it but "12;not a comment" keeps
// it. A non-blank line without a separator is dropped. An indented line after an entry repeats
// that entry's key with the new text. An unclosed header or text before any header leaves the
// section empty.
TEST(IniEntriesTest, ReadsTheSameRulesEverywhere)
{
    struct TCase {
        const char* Text;
        const char* Entries;
    } cases[] = {
        {"[System]\nSyncTimeOut=500\n", "[System]SyncTimeOut=500|"},
        {"[S]\r\n  Key  =  a b  \r\n", "[S]Key=a b|"},
        {"\xEF\xBB\xBF[S]\nk=1", "[S]k=1|"},
        {"[S]\nk = 12 ; inline comment\n", "[S]k=12|"},
        {"[S]\nk=12;not a comment\n", "[S]k=12;not a comment|"},
        {"[S]\nk=\t-7\n", "[S]k=-7|"},
        {"[S]\nk=+7abc\n", "[S]k=+7abc|"},
        {"[S]\nk=\n", "[S]k=|"},
        {"[S]\nport: 7002\n", "[S]port=7002|"},
        {"; comment\n# comment\n[S]\n\nk=1\n", "[S]k=1|"},
        {"[S]\nno separator here\nk=1\n", "[S]k=1|"},
        {"[S] ; a comment\nk=1\n", "[S]k=1|"},
        {"[broken\nk=1\n", "[]k=1|"},
        {"[S]\nk=1\n  more\n", "[S]k=1|[S]k=more|"},
        {"[A]\nk=1\n[B]\nk=2\n", "[A]k=1|[B]k=2|"},
        {"k=outside\n", "[]k=outside|"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Joined(ParseIniText(c.Text)), c.Entries) << c.Text;
}

// A missing file gives an empty optional rather than an empty list. SameIniName ignores case, but
// a shorter prefix still differs.
TEST(IniEntriesTest, ReadsAFileAndReportsAMissingOne)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.ini", "[System]\nSyncTimeOut = 250\n");
    const auto entries = ReadIniFile(dir / "a.ini");
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(Joined(*entries), "[System]SyncTimeOut=250|");
    EXPECT_FALSE(ReadIniFile(dir / "missing.ini").has_value());
    EXPECT_TRUE(SameIniName("SyncTimeOut", "SYNCTIMEOUT"));
    EXPECT_FALSE(SameIniName("SyncTimeOut", "SyncTimeOu"));
}

}  // namespace
}  // namespace scalink
