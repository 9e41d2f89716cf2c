// Names and texts the services did not make: cut between characters only,
// and bytes that form no character shown as a stand-in.

#include "services/korvo/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Text, ACutBacksOffToTheStartOfTheCharacterItWouldSplit)
{
    struct Case
    {
        const char* text;
        int length;
        int kept;
    } cases[] = {
        {"abcdef", 3, 3},
        // Z O Ë _ Ü n ï 日 本: 16 bytes, 本 begins at byte 13.
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", 15, 13},
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", 14, 13},
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", 13, 13},
        {"a\xF0\x9F\x98\x80", 4, 1},
        {"a\xF0\x9F\x98\x80", 5, 5},
        // A run of continuation bytes is no character: cut where asked.
        {"a\x80\x80\x80\x80\x80", 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumora::Utf8CutLength(c.text, c.length), c.kept) << c.text << " at " << c.length;
}

TEST(Utf8Text, AShortenedTextEndsInTwoDotsWithinItsBytesAndSplitsNoCharacter)
{
    struct Case
    {
        std::string text;
        int max;
        std::string shortened;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "abc.."},
        {"", 0, ""},
        {"abc", 2, ".."},
        {"abc", -4, ".."},
        // Ë takes bytes 2 and 3: five bytes leave room for "ab" only.
        {"ab\xC3\x8B" "cd", 5, "ab.."},
        {"ab\xC3\x8B" "cdef", 6, "ab\xC3\x8B.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumora::Utf8Shortened(c.text, c.max), c.shortened) << c.text << " to " << c.max;
}

TEST(Utf8Text, BytesThatFormNoCharacterBecomeTheStandIn)
{
    struct Case
    {
        std::string text;
        std::string repaired;
    } cases[] = {
        {"bob smith", "bob smith"},
        {"zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x98\x80", "zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"bo\xFF" "b", "bo?b"},
        // Half a character at the end, overlong forms, a surrogate, beyond U+10FFFF.
        {"a\xE6\x97", "a??"},
        {"\xC0\xAF" "x", "??x"},
        {"\xE0\x80\xAF", "???"},
        {"\xED\xA0\x80", "???"},
        {"\xF4\x90\x80\x80", "????"},
        {"\xF5", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumora::Utf8Repaired(c.text, '?'), c.repaired) << c.text;
}

} // namespace

namespace {

// Each step reads one character, or one piece of bytes that form none.
TEST(Utf8Text, AStepReadsOneCharacterOrOneMalformedSequence)
{
    struct Case
    {
        const char* why;
        std::string bytes;
        int codePoint;
        int length;
    } cases[] = {
        {"ASCII", "A", 'A', 1},
        {"two bytes", "\xC3\x84", 0xC4, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"the next character is not read", "\xC3\x84\xC3\x84", 0xC4, 2},
        {"a stray continuation byte", "\xA9\xA9", -1, 1},
        {"a byte that leads nothing", "\xF8\x80\x80", -1, 1},
        {"overlong in two bytes", "\xC0\x80", -1, 2},
        {"overlong in three bytes", "\xE0\x80\xAF", -1, 3},
        {"overlong in four bytes", "\xF0\x80\x80\x80", -1, 4},
        {"a surrogate", "\xED\xA0\x80", -1, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", -1, 4},
        {"cut by the next character", "\xF0\x9F\x98" "a", -1, 3},
        {"cut by the end of the text", std::string("\xF0\x9F", 2), -1, 2},
        {"a lead byte alone", "\xE2" "a", -1, 1},
    };
    for (const Case& c : cases) {
        // A zero byte follows, as at the end of a text.
        const auto* text = reinterpret_cast<const unsigned char*>(c.bytes.c_str());
        const lumora::Utf8Step step = lumora::Utf8Read(text, 4);
        EXPECT_EQ(step.codePoint, c.codePoint) << c.why;
        EXPECT_EQ(step.length, c.length) << c.why;
        EXPECT_EQ(lumora::Utf8CharLength(text, static_cast<int>(c.bytes.size())), c.codePoint < 0 ? 0 : c.length)
            << c.why;
    }
    // What is not there is not read.
    EXPECT_EQ(lumora::Utf8Read(reinterpret_cast<const unsigned char*>("\xF0\x9F\x98\x80"), 2).length, 2);
    EXPECT_EQ(lumora::Utf8Read(reinterpret_cast<const unsigned char*>("a"), 0).length, 0);
}

} // namespace
