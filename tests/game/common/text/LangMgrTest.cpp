/*
 * Checks the language tables from file bytes to the wide strings the game asks for, along with
 * number grouping, UTF-8 decoding and the refusal of damaged files. The helpers build a language
 * file in memory, the fixture writes it to a directory and loads it into a slot, and GetString
 * then reads it back by index. The current language, the tables and the resource error are static
 * state that outlives a test. The fixture therefore resets them after each test, and the plain
 * tests that change the language put English back themselves.
 */
#include "common/text/LangMgr.h"

#include "common/runtime/GameGlobals.h"

#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Writes the low byte first whatever the host's byte order: 3 becomes 03 00 00 00.
std::string le32(std::uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// Takes a signed value so that a test can write a negative length; going through unsigned keeps
// the bit pattern, so -3 becomes FD FF.
std::string le16(std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8)};
}

// The language file format: the count, then each string as its byte length
// and its UTF-8 bytes.
std::string languageFile(const std::vector<std::string>& strings)
{
    // The header and the lengths come from the strings themselves, so the result is well formed;
    // damaged files are made by cutting it or by joining le32 and le16 by hand. A string must stay
    // below 32768 bytes for its length to fit.
    std::string file = le32(static_cast<std::uint32_t>(strings.size()));
    for (const std::string& s : strings)
        file += le16(static_cast<std::int16_t>(s.size())) + s;
    return file;
}

std::vector<std::string> menuStrings()
{
    std::vector<std::string> strings;
    for (int i = 0; i < LangMgr::MENU_STRING_COUNT; ++i)
        strings.push_back("menu " + std::to_string(i));
    return strings;
}

class LangMgrTest : public test::GameFileSystemFixture
{
protected:
    void TearDown() override
    {
        // The first call unloads the current language, the second English.
        LangMgr::SetLangId(LangMgr::LANG_EN);
        LangMgr::SetLangId(LangMgr::LANG_EN);
        ClearResourceError();
        GameFileSystemFixture::TearDown();
    }

    // Each call overwrites the same menustr.bin, and the error messages checked later name that
    // path.
    bool load(const std::string& content, int expectCount, LangMgr::TextContent slot = LangMgr::TEXT_MENU)
    {
        return LangMgr::LoadStringRes(Dir.write("menustr.bin", content).c_str(), slot, expectCount);
    }
};

TEST_F(LangMgrTest, MenuStringsComeOutByIndex)
{
    ASSERT_TRUE(load(languageFile(menuStrings()), LangMgr::MENU_STRING_COUNT));

    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), L"menu 0");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 300), L"menu 300");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 537), L"menu 537");
    // -1 is a valid request for no text and gives an empty string, even for a slot with no table.
    // Other indices outside the table, such as -2 or 538 with 538 strings, give null, so a caller
    // must be ready for both.
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, -1), L"");
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 538), nullptr);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, -2), nullptr);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_1, 0), nullptr);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_2, 5), nullptr);
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_1, -1), L"");
}

TEST_F(LangMgrTest, IndexPastTheLoadedStringsIsNull)
{
    ASSERT_TRUE(load(languageFile({"one", "", "three"}), 3));
    // An empty string in the file stays a real entry: it comes back as empty text, not as the null
    // of an index past the end.
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 1), L"");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 2), L"three");
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 3), nullptr);

    // The slots are separate tables, each with its own count, so loading this one leaves the menu
    // table as it is.
    ASSERT_TRUE(load(languageFile({"a", "b"}), 2, LangMgr::TEXT_CONTENT_1));
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_1, 1), L"b");
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_1, 2), nullptr);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_CONTENT_1, 1000), nullptr);
}

TEST_F(LangMgrTest, FileStringsAreDecodedAndCut)
{
    const std::string longString(600, 'x');
    // In order: two-byte and three-byte sequences, a stray byte that becomes '?', a string longer
    // than the table keeps, a zero byte that ends its string early, and a sequence cut off by the
    // end, which is dropped.
    ASSERT_TRUE(load(languageFile({"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "ok\x80go", longString,
                                   std::string("ab\0cd", 5), "end\xE3\x81"}),
                     6));

    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), L"caf\u00e9");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 1), L"\u65e5\u672c");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 2), L"ok?go");
    // 600 characters are cut to 512, the number that a limit of 1024 gives UTF8ToUnicode.
    EXPECT_EQ(std::wstring(LangMgr::GetString(LangMgr::TEXT_MENU, 3)), std::wstring(512, L'x'));
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 4), L"ab");
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 5), L"end");
}

TEST(LangMgrUTF8, DecodesTheBasicMultilingualPlane)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"plain", L"plain"},
        {"\xC3\xA9t\xC3\xA9", L"\u00e9t\u00e9"},
        {"\xE3\x81\x82\xE3\x81\x84", L"\u3042\u3044"},
        {"\xEF\xBF\xBD", L"\ufffd"},
        {"a\x80z", L"a?z"},                       // stray continuation byte
        {"a\xBF\xBFz", L"a??z"},
        {"\xC3\x29", L"\u00e9"},                  // continuation bits taken as they come
        {"\xF0\x9F\x98\x80!", L"??" L"?!"},          // four-byte lead skipped, its tail stray
        {"\xF8x", L"x"},
        {std::string("ab\0cd", 5), L"ab"},        // a zero byte ends the string
        {"x\xC3", L"x"},                          // sequences cut by the string's end
        {"x\xE3\x81", L"x"},
        {"x\xE3", L"x"},
        {"", L""},
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        // Memory that happened to be zero would hide a missing terminator; the filler does not.
        std::fill(std::begin(out), std::end(out), L'#');
        const int count = LangMgr::UTF8ToUnicode(c.bytes.data(), static_cast<int>(c.bytes.size()), out, 64);
        EXPECT_EQ(std::wstring(out), c.text) << testing::PrintToString(c.bytes);
        // The count includes the terminator, so an empty source gives 1 and not 0.
        EXPECT_EQ(count, static_cast<int>(c.text.size()) + 1) << testing::PrintToString(c.bytes);
    }
}

TEST(LangMgrUTF8, LimitCountsTwoByteUnits)
{
    const std::string source(600, 'q');
    struct Case {
        int limit;
        int characters;
    };
    // The limit is halved and rounded up, so 11 gives 6 characters and 1 still gives one. The
    // terminator comes on top: a limit of 10 writes 5 characters and a zero, six elements in all,
    // and a limit of 1 needs room for two.
    const Case cases[] = {{1024, 512}, {10, 5}, {11, 6}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        std::vector<wchar_t> out(1024, L'#');
        EXPECT_EQ(LangMgr::UTF8ToUnicode(source.data(), 600, out.data(), c.limit), c.characters + 1) << c.limit;
        EXPECT_EQ(std::wstring(out.data()), std::wstring(c.characters, L'q')) << c.limit;
    }

    // The source length is honoured even without a terminator behind it.
    wchar_t out[8];
    // A limit of 8 would allow four characters, so it is the source length of 3 that stops the
    // decoding before "d".
    EXPECT_EQ(LangMgr::UTF8ToUnicode("abcdef", 3, out, 8), 4);
    EXPECT_STREQ(out, L"abc");

    // No room at all: nothing is written.
    out[0] = L'#';
    EXPECT_EQ(LangMgr::UTF8ToUnicode("abc", 3, out, 0), 0);
    EXPECT_EQ(out[0], L'#');
}

TEST_F(LangMgrTest, ReloadingReplacesTheTable)
{
    ASSERT_TRUE(load(languageFile({"old", "old"}), 2));
    ASSERT_TRUE(load(languageFile({"new"}), 1));
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), L"new");
    // Index 1 was valid in the old table; null shows that the shorter table replaced it whole and
    // no old string shows through.
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 1), nullptr);

    LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr);
}

TEST_F(LangMgrTest, LanguageChangeUnloadsTheOldLanguage)
{
    ASSERT_TRUE(load(languageFile({"hello"}), 1));

    // Unknown ids change nothing; an option file may hold any 16-bit id.
    for (int id : {6, 7, -1, 5120, 32767, -32768})
        LangMgr::SetLangId(id);
    // An unknown id leaves both the language and its table alone, unlike setting the current
    // language again, which unloads the table.
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), L"hello");

    LangMgr::SetLangId(LangMgr::LANG_DE);
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_DE);
    // A language change leaves the slot empty, so texts fetched between SetLangId and the next
    // load are null.
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr);
    ASSERT_TRUE(load(languageFile({"hallo"}), 1));
    EXPECT_STREQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), L"hallo");

    // Back to English: the English table went with the first change.
    LangMgr::SetLangId(LangMgr::LANG_EN);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr);

    // Shut-down's SetLangId(0) unloads the current language.
    ASSERT_TRUE(load(languageFile({"hello"}), 1));
    LangMgr::SetLangId(LangMgr::LANG_EN);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr);
}

TEST(LangMgrLanguages, IdsFilesAndPredicates)
{
    struct Case {
        LangMgr::MULTILANG id;
        const char* file;
        bool (*is)();
    };
    const Case cases[] = {
        {LangMgr::LANG_EN, "data/texts/menustr_en.bin", &LangMgr::IsEnglish},
        {LangMgr::LANG_FR, "data/texts/menustr_fr.bin", &LangMgr::IsFranch},
        {LangMgr::LANG_IT, "data/texts/menustr_it.bin", &LangMgr::IsItalian},
        {LangMgr::LANG_DE, "data/texts/menustr_de.bin", &LangMgr::IsGerman},
        {LangMgr::LANG_ES, "data/texts/menustr_es.bin", &LangMgr::IsSpanish},
        // The device says "ja"; the file says "jp".
        {LangMgr::LANG_JP, "data/texts/menustr_jp.bin", &LangMgr::IsJapanese},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(LangMgr::GetLangResPath(c.id), c.file);
        LangMgr::SetLangId(c.id);
        EXPECT_EQ(LangMgr::GetLangId(), c.id);
        // Each language is tried against all six predicates, so one that also answers for another
        // language is caught.
        for (const Case& other : cases)
            EXPECT_EQ(other.is(), other.id == c.id) << c.id << " " << other.id;
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);

    // The path falls back to English for an unknown id, whereas SetLangId ignores such an id and
    // keeps the current language.
    for (int id : {6, 7, 100, -1, 5120, -32768})
        EXPECT_STREQ(LangMgr::GetLangResPath(id), "data/texts/menustr_en.bin") << id;
}

TEST(LangMgrNumbers, ThousandsSeparatorPerLanguage)
{
    struct Case {
        LangMgr::MULTILANG id;
        const wchar_t* input;
        int capacity;
        const wchar_t* output;
    };
    // French and Spanish leave a four-digit number ungrouped, while Italian, with the same space,
    // separates it. The capacity counts characters without the terminator: 1234567 needs 7 + 2 =
    // 9, so 9 is enough, and with 8 the text stays unchanged rather than being cut. The sign
    // counts towards the length, so -123 is grouped like four digits.
    const Case cases[] = {
        {LangMgr::LANG_EN, L"1234567", 127, L"1,234,567"},
        {LangMgr::LANG_DE, L"1234567", 127, L"1.234.567"},
        {LangMgr::LANG_FR, L"1234567", 127, L"1 234 567"},
        {LangMgr::LANG_ES, L"1234567", 127, L"1 234 567"},
        {LangMgr::LANG_IT, L"1234567", 127, L"1 234 567"},
        {LangMgr::LANG_JP, L"1234567", 127, L"1,234,567"},
        {LangMgr::LANG_FR, L"1234", 127, L"1234"},
        {LangMgr::LANG_ES, L"1234", 127, L"1234"},
        {LangMgr::LANG_IT, L"1234", 127, L"1 234"},
        {LangMgr::LANG_EN, L"1234", 127, L"1,234"},
        {LangMgr::LANG_FR, L"12345", 127, L"12 345"},
        {LangMgr::LANG_EN, L"123456", 127, L"123,456"},
        {LangMgr::LANG_EN, L"123456789", 127, L"123,456,789"},
        {LangMgr::LANG_EN, L"1234567890", 127, L"1,234,567,890"},
        {LangMgr::LANG_EN, L"123", 127, L"123"},
        {LangMgr::LANG_DE, L"999", 127, L"999"},
        {LangMgr::LANG_FR, L"100", 127, L"100"},
        {LangMgr::LANG_EN, L"", 127, L""},
        {LangMgr::LANG_EN, L"1234567", 8, L"1234567"},  // 7 + 2 separators exceed 8
        {LangMgr::LANG_EN, L"1234567", 9, L"1,234,567"},
        {LangMgr::LANG_EN, L"-1234", 127, L"-1,234"},
        {LangMgr::LANG_EN, L"-123", 127, L"-,123"},     // the sign is grouped like a digit
    };
    for (const Case& c : cases) {
        LangMgr::SetLangId(c.id);
        // The text grows in place, so the buffer must have room for the separators: 127
        // characters, plus the zero that the copy never overwrites.
        wchar_t text[128] = {};
        std::wcsncpy(text, c.input, 127);
        EXPECT_EQ(LangMgr::GetLocalizedNumberString(text, c.capacity), text);
        EXPECT_STREQ(text, c.output) << c.id << " " << testing::PrintToString(std::wstring(c.input));
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);
    // A null text is passed back as null.
    EXPECT_EQ(LangMgr::GetLocalizedNumberString(nullptr, 127), nullptr);
}

// The game cannot run without its texts: a damaged file fails the load and
// sets the resource error, whose message names the file and what is wrong,
// and no table of the language is left loaded.
TEST_F(LangMgrTest, MalformedFilesAreRefusedNamingTheFile)
{
    struct Case {
        const char* what;
        std::string content;
        int expectCount;
        const char* fault;
    };
    // 14 bytes: 4 for the count, then 2 + 3 for each string. Cut to 3, the count is incomplete;
    // cut to 5, one byte of the first length remains; cut by one, "one" is whole and "two" is not.
    const std::string good = languageFile({"one", "two"});
    const Case cases[] = {
        {"count differs", good, 3, "its header counts 2 strings, not 3"},
        {"count field cut", good.substr(0, 3), 2, "3 bytes hold no string count"},
        {"length field cut", good.substr(0, 5), 2, "holds 0 whole strings of the 2 its header counts"},
        {"last string cut", good.substr(0, good.size() - 1), 2, "holds 1 whole strings of the 2 its header counts"},
        {"length past the end", le32(2) + le16(3) + "one" + le16(40) + "two", 2,
         "holds 1 whole strings of the 2 its header counts"},
        {"negative length", le32(2) + le16(3) + "one" + le16(-3) + "two", 2,
         "holds 1 whole strings of the 2 its header counts"},
        {"count beyond any file", le32(0xFFFFFFFFu) + le16(3) + "one", 1, "its header counts 4294967295 strings, not 1"},
        {"string over 1022 bytes", le32(2) + le16(1023) + std::string(1023, 'a') + le16(1) + "b", 2,
         "string 0 is 1023 bytes long, more than 1022"},
        {"empty file", "", 0, "empty or unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good table is loaded first, so that the null checked at the end shows that the failed
        // load removed it.
        ASSERT_TRUE(load(languageFile({"kept?"}), 1));
        // The case before left its error set, so without this a load that reported nothing could
        // pass the IsResourceError check.
        ClearResourceError();
        EXPECT_FALSE(load(c.content, c.expectCount));
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(GetResourceErrorMessage(), Dir.path("menustr.bin") + ": " + c.fault);
        EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr) << "the old table stays unloaded";
    }

    ClearResourceError();
    EXPECT_FALSE(LangMgr::LoadStringRes(Dir.path("missing.bin").c_str(), LangMgr::TEXT_MENU, 1));
    EXPECT_EQ(GetResourceErrorMessage(), Dir.path("missing.bin") + ": missing");
}

// A table holds its count, and each string's length and at most 1022 bytes:
// a larger file is refused by its size before any of it is read, 2 GiB
// within a second (read whole, it took half a minute and more).
TEST_F(LangMgrTest, AFileLargerThanItsStringsCanBeIsRefusedUnread)
{
    const int count = LangMgr::MENU_STRING_COUNT;
    // Each string takes at most 2 + 1022 = 1024 bytes, so 538 strings and the 4-byte count make 4
    // + 538 * 1024 = 550916.
    const std::int64_t most = 4 + std::int64_t(count) * 1024;
    const std::vector<std::string> longestStrings(count, std::string(1022, 'x'));
    const std::string longest = Dir.write("longest.bin", languageFile(longestStrings));
    // Confirms that the file sits exactly on the limit, so the load below shows that the limit
    // itself is still accepted.
    ASSERT_EQ(std::filesystem::file_size(longest), static_cast<std::uintmax_t>(most));
    EXPECT_TRUE(LangMgr::LoadStringRes(longest.c_str(), LangMgr::TEXT_MENU, count));

    for (std::int64_t size : {most + 1, std::int64_t(0x7FFFFFFF)}) {
        SCOPED_TRACE(size);
        const std::string path = Dir.write("menustr.bin", "");
        // truncate sets the size without writing the data. The added bytes read as zeros, so a
        // loader that looked at the header first would complain of a count of 0 instead of the
        // size.
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        ClearResourceError();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LangMgr::LoadStringRes(path.c_str(), LangMgr::TEXT_MENU, count));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(GetResourceErrorMessage(), path + ": too large: " + std::to_string(size) + " bytes, more than the " +
                                                 std::to_string(most) + " a table of its strings holds");
        // The probe keeps to the same size limit as the load.
        EXPECT_FALSE(LangMgr::IsStringResLoadable(path.c_str(), count));
    }
}

// A probe of a damaged file is not the resource error.
TEST_F(LangMgrTest, AProbeOfADamagedFileLeavesTheResourceErrorAlone)
{
    // The count matches the 3 expected but no strings follow, so a probe that compared only the
    // header would accept this file.
    EXPECT_FALSE(LangMgr::IsStringResLoadable(Dir.write("menustr.bin", le32(3)).c_str(), 3));
    EXPECT_FALSE(IsResourceError());
}

TEST_F(LangMgrTest, LongestAllowedStringLoads)
{
    ASSERT_TRUE(load(le32(1) + le16(1022) + std::string(1022, 'a'), 1));
    // There are two limits: a string of up to 1022 bytes is accepted from the file, but only its
    // first 512 characters are kept.
    EXPECT_EQ(std::wstring(LangMgr::GetString(LangMgr::TEXT_MENU, 0)), std::wstring(512, L'a'));
}

} // namespace
