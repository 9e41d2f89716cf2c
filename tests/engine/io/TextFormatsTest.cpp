/*
 * Checks that the units a text reader delivers are turned back into the characters that were
 * written. The first test gives decodeAsWritten units made by hand, with the format they came
 * from, and compares the result unit by unit. The second sends single characters through
 * appendUtf8, widens the bytes as the reader does and decodes them again.
 */
#include "io/TextFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

// The units the 8-bit reader makes of bytes: each one sign-extended.
std::wstring widenedBytes(const std::string& bytes)
{
    std::wstring units;
    // The step through s8 gives the same units whether char is signed or not: 0xE9 becomes -23,
    // not 233.
    for (char b : bytes)
        units += static_cast<wchar_t>(static_cast<s8>(b));
    return units;
}

struct Case
{
    const char* what;
    ETEXT_FORMAT source;
    std::wstring units;
    std::wstring characters;
};

TEST(TextFormats, TheCharactersAWriterWasGivenComeBackFromWhatTheReaderDelivers)
{
    // Only a complete, valid sequence is joined; units of a broken one stay as they were, and
    // decoding goes on after them. So E4 C3 A9 gives -28, then U+00E9. The format matters too: C3
    // A9 is one character from 8-bit text but two from UTF-16.
    const Case cases[] = {
        {"ASCII", TF_ASCII, widenedBytes("plain <text>"), L"plain <text>"},
        {"two-byte UTF-8", TF_ASCII, widenedBytes("caf\xC3\xA9"), L"caf\u00E9"},
        {"three-byte UTF-8", TF_ASCII, widenedBytes("\xE4\xB8\xAD\xD0\x96"), L"\u4E2D\u0416"},
        {"four-byte UTF-8", TF_UTF8, widenedBytes("\xF0\x9F\x98\x80!"), L"\U0001F600!"},
        {"a lone byte stays as read", TF_ASCII, widenedBytes("\xE9t\xC3\xA9"),
         std::wstring(1, static_cast<wchar_t>(-23)) + L"t\u00E9"},
        {"overlong form", TF_ASCII, widenedBytes("\xC0\x80"), widenedBytes("\xC0\x80")},
        {"surrogate in UTF-8", TF_ASCII, widenedBytes("\xED\xA0\x80"), widenedBytes("\xED\xA0\x80")},
        {"past U+10FFFF", TF_ASCII, widenedBytes("\xF4\x90\x80\x80"), widenedBytes("\xF4\x90\x80\x80")},
        {"cut at the end", TF_ASCII, widenedBytes("a\xE4\xB8"), widenedBytes("a\xE4\xB8")},
        {"cut by another lead", TF_ASCII, widenedBytes("\xE4\xC3\xA9"),
         std::wstring(1, static_cast<wchar_t>(-28)) + L"\u00E9"},
        {"surrogate pair", TF_UTF16_LE, {0xD83D, 0xDE00, L'x'}, L"\U0001F600x"},
        {"big-endian pair", TF_UTF16_BE, {0xD842, 0xDFB7}, L"\U00020BB7"},
        {"lone high surrogate", TF_UTF16_LE, {0xD83D, L'a'}, {0xD83D, L'a'}},
        {"lone low surrogate", TF_UTF16_BE, {0xDE00, 0xD83D}, {0xDE00, 0xD83D}},
        {"UTF-16 bytes past 127", TF_UTF16_LE, L"\u00C3\u00A9", L"\u00C3\u00A9"},
        {"UTF-32 as it is", TF_UTF32_LE, {0xD83D, 0xDE00, 0x1F600}, {0xD83D, 0xDE00, 0x1F600}},
        {"UTF-32 sign-extended byte", TF_UTF32_BE, {static_cast<wchar_t>(-23)}, {static_cast<wchar_t>(-23)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::stringw text(c.units.c_str());
        decodeAsWritten(text, c.source);
        EXPECT_EQ(std::wstring(text.c_str(), text.size()), c.characters);
    }
}

// What appendUtf8 writes, the reader's 8-bit units give back.
TEST(TextFormats, UTF8WrittenIsReadBack)
{
    // Both sides of each change in UTF-8 length are here: 0x7F takes one byte and 0x80 two, 0x7FF
    // two and 0x800 three, 0xFFFF three and 0x10000 four.
    for (const u32 c : {0x41u, 0x7Fu, 0x80u, 0xE9u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x1F600u, 0x10FFFFu}) {
        SCOPED_TRACE(c);
        core::array<u8> bytes;
        appendUtf8(bytes, c);
        std::wstring units;
        for (u32 i = 0; i < bytes.size(); ++i)
            units += static_cast<wchar_t>(static_cast<s8>(bytes[i]));
        core::stringw back(units.c_str());
        decodeAsWritten(back, TF_ASCII);
        // One unit even for 0x1F600, so wchar_t must be wide enough for a whole code point.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(static_cast<u32>(back[0]), c);
    }
}

} // namespace
