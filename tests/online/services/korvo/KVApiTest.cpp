/*
 * Pins down the exact results of the string, field, number, file and clock helpers, including
 * their answers to null, missing and oversized input. Field tests split small separated texts and
 * check both the copied text and the returned offset. The file test fills the shared handle table
 * and must empty it again, since handles stay taken until they are closed. The clock test takes
 * over the time source for one block and then reads the real one.
 */
#include "services/korvo/KVApi.h"

#include "online/services/KorvoClock.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <cstring>
#include <vector>

using namespace lumora;

namespace {

// The buffer starts full of 'Z' instead of zeros, so the returned text is right only if getValue
// writes its own terminator, for empty results too.
std::string field(const char* text, int n, char separator, int room = 64)
{
    std::vector<char> out(static_cast<size_t>(room), 'Z');
    getValue(text, out.data(), n, separator, room);
    return out.data();
}

} // namespace

TEST(KVFieldSplitting, GetValueReadsEachFieldAndEmptyPastTheEnd)
{
    // Two separators in a row enclose an empty field, so "c" is field 3, not 2. An index past the
    // end or below zero also reads as empty.
    struct Case {
        int n;
        const char* expected;
    } cases[] = {{0, "a"}, {1, "b"}, {2, ""}, {3, "c"}, {4, ""}, {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, field("a|b||c", c.n, '|')) << "field " << c.n;
}

TEST(KVFieldSplitting, ParseDataGivesWhereTheFieldBeginsOrMinusOne)
{
    char out[16];
    // The offset counts from the start of the text: 'x' is at 0, the slashes at 1 and 2, so "h"
    // begins at 3. Field 1 exists but is empty, and gives -1 just like field 4, which is past the
    // end.
    EXPECT_EQ(3, KV_API_PARSE_DATA("x//h/p", out, 2, '/', sizeof out));
    EXPECT_STREQ("h", out);
    EXPECT_EQ(-1, KV_API_PARSE_DATA("x//h/p", out, 1, '/', sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(-1, KV_API_PARSE_DATA("x//h/p", out, 4, '/', sizeof out));
    EXPECT_EQ(-1, KV_API_PARSE_DATA(nullptr, out, 0, '/', sizeof out));
    EXPECT_EQ(0, KV_API_PARSE_DATA("GGI: 42", out, 0, ':', sizeof out));
    EXPECT_STREQ("GGI", out);
}

TEST(KVFieldSplitting, FieldsLongerThanTheRoomAreCut)
{
    // The room includes the terminator, so 4 leaves three characters. The cut affects only the
    // copy: field 1 is still found after the whole of the long field 0.
    EXPECT_EQ("abc", field("abcdefgh|x", 0, '|', 4));
    EXPECT_EQ("x", field("abcdefgh|x", 1, '|', 4));
    char* copy = nullptr;
    EXPECT_EQ(9, KV_API_PARSE_DATA_NEW("abcdefgh|xyz", &copy, 1, '|'));
    EXPECT_STREQ("xyz", copy);
    delete[] copy;
    // Even a failed search allocates an empty string, so the caller has to delete[] the result in
    // both cases.
    EXPECT_EQ(-1, KV_API_PARSE_DATA_NEW("abc", &copy, 3, '|'));
    EXPECT_STREQ("", copy);
    delete[] copy;
}

TEST(KVFieldSplitting, FieldIsComparesTheWholeField)
{
    // A value that is merely the beginning of the field, as "n" is of "num" or "nina", is no
    // match. An empty field equals an empty value, but a null text or value matches nothing.
    const struct {
        const char* text;
        int n;
        const char* value;
        bool is;
    } cases[] = {
        {"n|alice|x", 0, "n", true},   {"num|alice", 0, "n", false}, {"nina|x", 0, "n", false},
        {"n2|x", 0, "n", false},       {"|x", 0, "n", false},        {"x|n", 1, "n", true},
        {"x|n", 2, "n", false},        {"x|", 1, "", true},          {nullptr, 0, "n", false},
        {"n|x", 0, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.is, fieldIs(c.text, c.n, '|', c.value)) << (c.text ? c.text : "(null)") << " field " << c.n;
}

TEST(KVStrings, HelpersKeepTheirSpecifiedQuirks)
{
    EXPECT_EQ(-1, KV_API_STRICMP(nullptr, "a", -1));
    // Two nulls don't count as equal. A length of -1 compares the whole strings, while 3 below
    // compares only "HeL" with "hel".
    EXPECT_EQ(-1, KV_API_STRICMP(nullptr, nullptr, 3));
    EXPECT_EQ(-1, KV_API_STRICMP("a", nullptr, 3));
    EXPECT_EQ(0, KV_API_STRICMP("HeLLo", "hello", -1));
    EXPECT_EQ(0, KV_API_STRICMP("HeLLo!", "help", 3));
    EXPECT_NE(0, KV_API_STRICMP("HeLLo!", "help", 4));

    char text[] = "  a b  ";
    // Only leading blanks go; the trailing ones stay.
    EXPECT_STREQ("a b  ", KV_API_STRTRIM(text));
    char stars[] = "secret";
    EXPECT_STREQ("******", KV_API_STRSET(stars, '*'));

    char path[] = "a/b/c";
    // The index counts separators to pass, and the result starts after the last one passed: 0
    // gives the path itself, and 3 gives null because there are only two. KV_API_STRCHR below
    // points at the separator itself, with 1 for the first and 0 for the last.
    EXPECT_STREQ("b/c", KV_API_STRCHRFIND(path, '/', 1));
    EXPECT_EQ(path, KV_API_STRCHRFIND(path, '/', 0));
    EXPECT_EQ(nullptr, KV_API_STRCHRFIND(path, '/', 3));
    EXPECT_EQ(path + 1, KV_API_STRCHR(path, '/', 1));
    EXPECT_EQ(path + 3, KV_API_STRCHR(path, '/', 0));

    EXPECT_EQ(0, KV_API_ATOI(nullptr));
    EXPECT_EQ(nullptr, KV_API_STRNEW(nullptr));
}

TEST(KVStrings, NumbersToText)
{
    // Large enough for 32 binary digits, a sign and the terminator.
    char out[40];
    struct Case {
        int value;
        int base;
        const char* expected;
    } cases[] = {{0, 10, "0"}, {255, 16, "FF"}, {-42, 10, "-42"}, {5, 2, "101"}, {35, 36, "Z"},
                 {-2147483647 - 1, 10, "-2147483648"}, {7, 1, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, KV_API_ITOA(c.value, out, c.base)) << c.value << " in base " << c.base;

    // The first part of the address sits in the lowest byte, so 0x04030201 reads 1.2.3.4. Parts
    // that are absent count as zero: "1.2" gives 1 + 2 * 256 = 0x0201.
    EXPECT_STREQ("1.2.3.4", KV_API_IP_INT2STR(0x04030201u, out));
    EXPECT_EQ(0x04030201u, KV_API_IP_STR2INT("1.2.3.4"));
    EXPECT_EQ(0x0201u, KV_API_IP_STR2INT("1.2"));
}

TEST(KVStrings, UnicodeToUtf8SizesAndWritesOneTwoAndThreeBytes)
{
    // Starts at an odd address: the input may be unaligned.
    unsigned char storage[16] = {};
    // These take one, two and three bytes in UTF-8, six together. With no output buffer the call
    // returns the size needed including the terminator, 7; when writing, it returns 6 without it.
    const uint16_t chars[] = {0x41, 0xE9, 0x3042, 0};
    std::memcpy(storage + 1, chars, sizeof chars);
    EXPECT_EQ(7, ConvertUnicodeToUTF8(nullptr, storage + 1));
    char out[8];
    EXPECT_EQ(6, ConvertUnicodeToUTF8(out, storage + 1));
    EXPECT_STREQ("A\xC3\xA9\xE3\x81\x82", out);
}

TEST(KVFiles, TheTableHoldsEightFilesAndANinthOpenFails)
{
    // Handles run from 1 to 8, which leaves 0 free to mean failure.
    test::TempDir dir;
    const std::string path = dir.write("f.txt", "hello");
    std::vector<int> handles;
    for (int i = 0; i < 8; ++i) {
        handles.push_back(KV_API_FILE_OPEN(path.c_str(), "r"));
        EXPECT_EQ(i + 1, handles.back());
    }
    EXPECT_EQ(0, KV_API_FILE_OPEN(path.c_str(), "r"));
    EXPECT_EQ(5, KV_API_FILE_GET_LENGTH(handles[3]));
    char buffer[8] = {};
    EXPECT_EQ(5, KV_API_FILE_READ(buffer, 1, 5, handles[3]));
    EXPECT_STREQ("hello", buffer);
    // The freed handle 3 is given out again by the next open. It is still in the list, so the loop
    // below closes the reopened file as well.
    KV_API_FILE_CLOSE(handles[2]);
    EXPECT_EQ(3, KV_API_FILE_OPEN(path.c_str(), "r"));
    for (int handle : handles)
        KV_API_FILE_CLOSE(handle);
    // Handles that were never given out are refused, not used.
    EXPECT_EQ(0, KV_API_FILE_READ(buffer, 1, 5, 0));
    EXPECT_EQ(0, KV_API_FILE_READ(buffer, 1, 5, 9));
    KV_API_FILE_CLOSE(9);
    EXPECT_EQ(0, KV_API_FILE_OPEN(dir.path("missing").c_str(), "r"));
}

TEST(KVTime, TheClockIsDrivenFromTestsAndOtherwiseFollowsTheTimeOfDay)
{
    {
        // Starts 16 before the 32-bit wrap, so advancing by 32 lands on 16.
        test::KorvoClock clock(0xFFFFFFF0u);
        EXPECT_EQ(0xFFFFFFF0u, KV_API_GET_TIME());
        clock.advance(0x20);
        EXPECT_EQ(0x10u, KV_API_GET_TIME());
        // Differences are taken as unsigned 32-bit numbers across the wrap.
        EXPECT_EQ(0x20u, KV_API_GET_TIME() - 0xFFFFFFF0u);
    }
    const uint32_t a = KV_API_GET_TIME();
    const uint32_t b = KV_API_GET_TIME();
    // The difference is unsigned, so a clock that stepped backwards would give a huge number and
    // fail here too.
    EXPECT_LT(b - a, 1000u);
}
