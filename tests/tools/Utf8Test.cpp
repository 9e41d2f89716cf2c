/*
 * Runs decodeUtf8 over tables of byte strings: well-formed ones must give the listed characters,
 * malformed ones must fail with a message that holds the listed words and, in several cases, the
 * byte's place counted from 0.
 */
#include "contentgen/Utf8.h"

#include <gtest/gtest.h>

using contentgen::decodeUtf8;

TEST(Utf8, DecodesOneToFourByteSequences)
{
    const struct
    {
        std::string text;
        std::u32string chars;
    } cases[] = {
        {"", U""},
        {"Az", U"Az"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE3\x83\x86\xE3\x82\xAD", U"\u30C6\u30AD"},
        {"\xEF\xBF\xBF", U"\uFFFF"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const auto& c : cases) {
        std::u32string chars;
        std::string error;
        EXPECT_TRUE(decodeUtf8(c.text, chars, error)) << c.text << ": " << error;
        EXPECT_EQ(chars, c.chars) << c.text;
    }
}

TEST(Utf8, RefusesMalformedSequencesAndSaysWhere)
{
    const struct
    {
        std::string text;
        // A sequence cut short is reported at its lead byte, a wrong continuation byte at its own
        // place. C1 BF would give 7F, which fits in one byte; F4 90 80 80 would give 110000, one
        // past Unicode's end.
        const char* error;
    } cases[] = {
        {"ab\x80", "invalid UTF-8 lead byte at byte 2"},
        {"\xF8\x88\x80\x80\x80", "lead byte at byte 0"},
        {"a\xC3", "cut short at byte 1"},
        {"\xE3\x83", "cut short at byte 0"},
        {"\xE3\x83x", "continuation byte at byte 2"},
        {"\xC1\xBF", "overlong UTF-8 sequence at byte 0"},
        {"\xE0\x9F\xBF", "overlong"},
        {"\xED\xA0\x80", "outside Unicode"},
        {"\xF4\x90\x80\x80", "outside Unicode"},
    };
    for (const auto& c : cases) {
        std::u32string chars;
        std::string error;
        EXPECT_FALSE(decodeUtf8(c.text, chars, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
