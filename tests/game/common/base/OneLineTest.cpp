/*
 * Checks that a newline becomes \n and other control bytes a backslash with three decimal digits
 * (0x1b gives \027), while UTF-8 bytes and backslashes pass unchanged.
 */
#include "common/base/OneLine.h"

#include <gtest/gtest.h>

#include <string>

TEST(OneLine, ControlCharactersAreWrittenAsLuaWritesThemAndTheRestIsKept)
{
    const struct
    {
        std::string text;
        std::string line;
    } cases[] = {
        {"line 3: no entry", "line 3: no entry"},
        {"first\nsecond\r\nthird", "first\\nsecond\\013\\nthird"},
        {"\x1b[31mRED\x1b[0m", "\\027[31mRED\\027[0m"},
        {std::string("nul\0tab\tdel\x7f", 12), "nul\\000tab\\009del\\127"},
        {"caf\xc3\xa9 \\n", "caf\xc3\xa9 \\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneLine(c.text), c.line);
}
