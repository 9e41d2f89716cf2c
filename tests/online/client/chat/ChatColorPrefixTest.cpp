/*
 * Checks the colour prefix of a chat line, a number between two backslashes ahead of the text,
 * from both sides. Read takes a line apart, Write builds one in a buffer of LINE_SIZE bytes, and
 * one test feeds what Write made back to Read. A number outside the colour table becomes colour 0,
 * in Read and in ColorWord alike.
 */
#include "client/chat/ChatColorPrefix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ChatColorPrefix, ReadsTheColourAndTheTextAfterIt)
{
    struct Case
    {
        const char* line;
        int colour;
        const char* text;
    };
    const Case cases[] = {
        {"\\3\\hello", 3, "hello"},
        {"\\0\\", 0, ""},
        {"\\7\\a\\b", 7, "a\\b"},
        {"hello", 0, "hello"},
        {"", 0, ""},
        // Out of the table: colour 0, text still after the prefix.
        {"\\8\\eight", 0, "eight"},
        {"\\-1\\minus", 0, "minus"},
        {"\\99999\\big", 0, "big"},
        {"\\x\\letters", 0, "letters"},
        {"\\\\empty", 0, "empty"},
        // Seven characters are still a prefix; eight are not.
        {"\\0000005\\seven", 5, "seven"},
        {"\\00000005\\eight", 0, "\\00000005\\eight"},
        // No closing backslash: the whole line in colour 0.
        {"\\3hello", 0, "\\3hello"},
        {"\\", 0, "\\"},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so a Read that leaves the colour unset fails.
        int colour = -1;
        EXPECT_STREQ(ChatColorPrefix::Read(c.line, &colour), c.text) << c.line;
        EXPECT_EQ(colour, c.colour) << c.line;
    }
    int colour = -1;
    EXPECT_STREQ(ChatColorPrefix::Read(nullptr, &colour), "");
    EXPECT_EQ(colour, 0);
}

TEST(ChatColorPrefix, WritesWhatItReadsBack)
{
    char line[ChatColorPrefix::LINE_SIZE];
    EXPECT_EQ(ChatColorPrefix::Write(line, sizeof line, 3, "hello"), 8);
    EXPECT_STREQ(line, "\\3\\hello");
    int colour = -1;
    EXPECT_STREQ(ChatColorPrefix::Read(line, &colour), "hello");
    EXPECT_EQ(colour, 3);
}

TEST(ChatColorPrefix, CutsATypedLineTooLongForTheLine)
{
    char line[ChatColorPrefix::LINE_SIZE];
    const std::string typed(255, 'x');
    // The result counts bytes without the terminator: 3 of prefix and 252 of text make 255, so
    // three of the typed letters are lost.
    EXPECT_EQ(ChatColorPrefix::Write(line, sizeof line, 6, typed.c_str()), 255);
    EXPECT_EQ(std::string(line), "\\6\\" + std::string(252, 'x'));

    // A two-byte character that would straddle the end is left out whole.
    const std::string accented = std::string(251, 'y') + "\xC3\xA9" + "z";
    // 3 + 251 = 254: the z behind the accented letter goes too and is not moved up into the free
    // byte.
    EXPECT_EQ(ChatColorPrefix::Write(line, sizeof line, 1, accented.c_str()), 254);
    EXPECT_EQ(std::string(line), "\\1\\" + std::string(251, 'y'));

    // Too small even for the prefix: nothing.
    char tiny[3];
    // The prefix takes three characters and a terminator, four bytes in all, so three bytes hold
    // an empty string.
    EXPECT_EQ(ChatColorPrefix::Write(tiny, sizeof tiny, 2, "a"), 0);
    EXPECT_STREQ(tiny, "");
}

TEST(ChatColorPrefix, ColourWordsOutsideTheTableAreColourZero)
{
    EXPECT_EQ(ChatColorPrefix::ColorWord(3), 0xff006a0eu);
    EXPECT_EQ(ChatColorPrefix::ColorWord(7), 0xffa30001u);
    // 7 still has a word of its own; 8 and -1, just past either end, get entry 0.
    EXPECT_EQ(ChatColorPrefix::ColorWord(8), g_chatColor[0]);
    EXPECT_EQ(ChatColorPrefix::ColorWord(-1), g_chatColor[0]);
}
