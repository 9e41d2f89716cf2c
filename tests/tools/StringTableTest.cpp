/*
 * Checks the menu texts at both ends: the string files generated from the project's content, and
 * the parser and encoder that turn a tab-separated table into such a file. The first group of
 * tests reads the generated files back through projectStrings and judges their contents. The
 * second feeds small tables written in the code to parseStringTable and compares encoded bytes or
 * error messages. A language is a number from 0 for English to 5 for Japanese, used alike for file
 * names and table columns. A string is known only by its position, so the numbers used here hold
 * only while the table keeps its order.
 */
#include "contentgen/Generator.h"
#include "contentgen/StringTable.h"
#include "contentgen/Utf8.h"

#include "ContentTestSupport.h"
#include "GeneratedFiles.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

using test::projectData;

// Returns what could be read, which may be nothing. ASSERT macros cannot be used in a function
// that returns a value, so a failure is only recorded here and callers check the size before they
// index.
std::vector<std::string> projectStrings(int language)
{
    std::vector<std::string> strings;
    const auto file = projectData().find(stringFileName(language));
    EXPECT_NE(file, projectData().end()) << stringFileName(language);
    if (file != projectData().end()) {
        EXPECT_TRUE(test::readMenuStrings(file->second, strings)) << stringFileName(language);
    }
    return strings;
}

// The credits' lines, the last included.
const std::size_t CREDITS_FIRST = 284;
// This index is inclusive. Loops that stop before it leave out the closing line, which must be
// text.
const std::size_t CREDITS_LAST = 522;

} // namespace

TEST(MenuStrings, SixLanguageFilesWithTheFileNamesTheGameOpens)
{
    const char* expected[] = {"texts/menustr_en.bin", "texts/menustr_fr.bin", "texts/menustr_it.bin",
                              "texts/menustr_de.bin", "texts/menustr_es.bin", "texts/menustr_jp.bin"};
    // The list above is indexed by language, so a new language needs its file name there too.
    for (int language = 0; language < kLanguageCount; ++language) {
        EXPECT_EQ(stringFileName(language), expected[language]);
        EXPECT_EQ(projectData().count(expected[language]), 1u) << expected[language];
    }
}

TEST(MenuStrings, EveryLanguageHolds538NonEmptyStringsTheLoaderTakesWhole)
{
    // English decides which credits lines are blank, and each language is compared with it.
    const std::vector<std::string> english = projectStrings(0);
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::vector<std::string> strings = projectStrings(language);
        ASSERT_EQ(strings.size(), 538u) << stringFileName(language);
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::string where = stringFileName(language) + " string " + std::to_string(i);
            std::u32string chars;
            std::string error;
            // Only the credits have blank lines, blank in every language.
            if (i >= CREDITS_FIRST && i < CREDITS_LAST && english.size() == strings.size())
                EXPECT_EQ(strings[i].empty(), english[i].empty()) << where;
            else
                EXPECT_FALSE(strings[i].empty()) << where;
            // Bytes and characters have separate limits. Plain ASCII meets the 512 characters
            // first, while text of three bytes a character meets the 1022 bytes first, after 340
            // characters.
            EXPECT_LE(strings[i].size(), 1022u) << where;
            ASSERT_TRUE(decodeUtf8(strings[i], chars, error)) << where << ": " << error;
            EXPECT_LE(chars.size(), 512u) << where;
            for (char32_t c : chars) {
                EXPECT_GE(c, 0x20u) << where;
                EXPECT_LE(c, 0xFFFFu) << where;
            }
        }
    }
}

TEST(MenuStrings, MenuTextsAreTranslated)
{
    const std::vector<std::string> english = projectStrings(0);
    ASSERT_EQ(english.size(), 538u);
    // Texts of the menus, dialogs and trophy screens that read differently in every language.
    const int indices[] = {7, 12, 22, 35, 43, 53, 54, 71, 92, 93, 99, 104, 105, 106, 111, 112, 118, 229, 230, 279, 284};
    // Starts at 1, as English would equal itself.
    for (int language = 1; language < kLanguageCount; ++language) {
        const std::vector<std::string> translated = projectStrings(language);
        ASSERT_EQ(translated.size(), 538u);
        for (int index : indices)
            EXPECT_NE(translated[index], english[index]) << stringFileName(language) << " string " << index;
    }
    // Japanese is written in Japanese script.
    const std::vector<std::string> japanese = projectStrings(5);
    for (int index : indices) {
        std::u32string chars;
        std::string error;
        ASSERT_TRUE(decodeUtf8(japanese[index], chars, error));
        // One character in the kana or the common kanji range is enough, so a text may mix in
        // Latin letters or digits but not consist of them.
        bool kana = false;
        for (char32_t c : chars)
            kana = kana || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF);
        EXPECT_TRUE(kana) << "Japanese string " << index << ": " << japanese[index];
    }
}

// The space at the end must survive parsing and encoding, so texts cannot be trimmed.
TEST(MenuStrings, CreditsVersionLabelKeepsItsSpaceBeforeTheNumber)
{
    // The credits draw the version number straight after this text.
    EXPECT_EQ(projectStrings(0)[286], "Version ");
}

TEST(MenuStrings, CreditsSpaceTheirRolesWithSingleAndDoubleBlankLinesAndEndOnText)
{
    const std::vector<std::string> english = projectStrings(0);
    ASSERT_EQ(english.size(), 538u);
    int singles = 0;
    int doubles = 0;
    // Stopping before the last line keeps the look-ahead in range: i is at most 521, so i + 2 is
    // at most 523 of 538 strings.
    for (std::size_t i = CREDITS_FIRST; i < CREDITS_LAST; ++i) {
        if (!english[i].empty())
            continue;
        const bool before = english[i - 1].empty();
        const bool after = english[i + 1].empty();
        singles += !before && !after;
        // A pair is counted at its first blank line: in text, blank, blank, text the second blank
        // has a blank before it and adds nothing. A run of three counts as neither single nor
        // double.
        doubles += !before && after && !english[i + 2].empty();
    }
    EXPECT_GT(singles, 20) << "between the roles";
    EXPECT_GT(doubles, 5) << "between the teams";
    EXPECT_FALSE(english[CREDITS_FIRST].empty());
    EXPECT_FALSE(english[CREDITS_LAST].empty()) << "the last line is text";
    // The length is in bytes, so an accented letter uses up more than one of the 60.
    for (std::size_t i = CREDITS_FIRST; i <= CREDITS_LAST; ++i)
        EXPECT_LE(english[i].size(), 60u) << "a credits line fits the column: " << english[i];
}

TEST(StringTableParser, CompiledFileHoldsTheTableTextsInIndexOrder)
{
    StringTable table;
    std::string error;
    ASSERT_TRUE(parseStringTable(test::smallStringTable(3), 3, table, error)) << error;
    const std::vector<std::uint8_t> bytes = encodeStringFile(table, 3);
    // The file starts with the number of strings in four bytes, low byte first. Each string
    // follows as a two-byte length and its bytes, with no terminator: 2, 0, 'd', '0'.
    const std::vector<std::uint8_t> expected = {3, 0, 0, 0, 2, 0, 'd', '0', 2, 0, 'd', '1', 2, 0, 'd', '2'};
    EXPECT_EQ(bytes, expected);
}

TEST(StringTableParser, SkipsCommentsBlankLinesByteOrderMarkAndCarriageReturns)
{
    // The byte order mark stands before a comment, so it has to go before the first line is
    // judged. Row 1 comes before row 0, which shows that the index places a text and not the order
    // of rows.
    const std::string source = "\xEF\xBB\xBF# strings\r\n\r\n"
                               "index\tu\tm\ten\tfr\tit\tde\tes\tja\r\n"
                               "# a comment between rows\n"
                               "1\tu\tm\tB\tB\tB\tB\tB\tB\r\n"
                               "0\tu\tm\tA\tA\tA\tA\tA\t\xE3\x81\x82\r\n";
    StringTable table;
    std::string error;
    ASSERT_TRUE(parseStringTable(source, 2, table, error)) << error;
    EXPECT_EQ(table.entries[0].texts[0], "A");
    // This is the last column, where a carriage return left on the line would show up.
    EXPECT_EQ(table.entries[0].texts[5], "\xE3\x81\x82");
    EXPECT_EQ(table.entries[1].texts[3], "B");
}

TEST(StringTableParser, ARowBlankInEveryLanguageIsABlankLine)
{
    // Row 0 has eight tabs and so nine columns, the last six empty. A split that dropped empty
    // columns at the end would refuse it.
    const std::string source = "index\tu\tm\ten\tfr\tit\tde\tes\tja\n"
                               "0\tu\tm\t\t\t\t\t\t\n"
                               "1\tu\tm\tB\tB\tB\tB\tB\tB\n";
    StringTable table;
    std::string error;
    ASSERT_TRUE(parseStringTable(source, 2, table, error)) << error;
    // The blank line keeps its place as a length of 0, so the strings after it keep their numbers.
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 0, 0, 1, 0, 'B'};
    EXPECT_EQ(encodeStringFile(table, 0), expected);
    // Blank in one language only is a missing translation.
    const std::string missing = "index\tu\tm\ten\tfr\tit\tde\tes\tja\n"
                                "0\tu\tm\tA\tA\t\tA\tA\tA\n"
                                "1\tu\tm\tB\tB\tB\tB\tB\tB\n";
    EXPECT_FALSE(parseStringTable(missing, 2, table, error));
    EXPECT_NE(error.find("string 0, Italian: empty text"), std::string::npos) << error;
}

TEST(StringTableParser, AcceptsTextsRightAtTheLoaderLimits)
{
    std::string wide;
    for (int i = 0; i < 340; ++i)
        wide += "\xE3\x81\x82"; // three bytes each
    wide += "ab";               // 1022 bytes, 342 characters
    // Each text sits on one limit only: this one has 512 characters but just 512 bytes, the other
    // 1022 bytes but just 342 characters.
    const std::string longest(512, 'x');
    const std::string source = "index\tu\tm\ten\tfr\tit\tde\tes\tja\n"
                               "0\tu\tm\t" + wide + "\t" + longest + "\tx\tx\tx\tx\n";
    StringTable table;
    std::string error;
    EXPECT_TRUE(parseStringTable(source, 1, table, error)) << error;
}

TEST(StringTableParser, RefusesWhatTheGameCouldNotLoadOrShow)
{
    const std::string header = "index\tu\tm\ten\tfr\tit\tde\tes\tja\n";
    // The text under test goes into the English column and the others are filled, so an empty text
    // here is a missing translation and not a blank line.
    auto row = [](const std::string& index, const std::string& text) {
        return index + "\tu\tm\t" + text + "\tt\tt\tt\tt\tt\n";
    };
    struct Case
    {
        const char* name;
        std::string source;
        // A part of the message that must appear, so a table refused for some other reason still
        // fails its case.
        const char* error;
    };
    const Case cases[] = {
        {"no header", "", "no header"},
        {"header without index column", "id\tu\tm\ten\tfr\tit\tde\tes\tja\n", "header"},
        {"missing column", header + "0\tu\tm\ta\tb\tc\td\te\n", "8 columns"},
        {"extra column", header + "0\tu\tm\ta\tb\tc\td\te\tf\tg\n", "10 columns"},
        {"index past the count", header + row("0", "a") + row("2", "b"), "index \"2\""},
        {"index not a number", header + row("x1", "a"), "index \"x1\""},
        {"negative index", header + row("-1", "a"), "index \"-1\""},
        {"index twice", header + row("0", "a") + row("0", "b"), "already given on line 2"},
        {"index missing", header + row("0", "a"), "string 1 is missing"},
        {"empty text", header + row("0", "") + row("1", "b"), "string 0, English: empty text"},
        {"broken UTF-8", header + row("0", "a\xC3(") + row("1", "b"), "continuation byte"},
        {"UTF-8 cut short", header + row("0", "a\xE3\x81") + row("1", "b"), "cut short"},
        {"overlong UTF-8", header + row("0", "\xC0\x80") + row("1", "b"), "overlong"},
        {"outside the basic plane", header + row("0", "\xF0\x9F\x98\x80") + row("1", "b"), "basic multilingual plane"},
        {"control character", header + row("0", "a\x01") + row("1", "b"), "control character"},
        {"1023 bytes", header + row("0", std::string(1023, 'x')) + row("1", "b"), "1023 bytes"},
        {"513 characters", header + row("0", std::string(513, 'x')) + row("1", "b"), "513 characters"},
    };
    for (const Case& c : cases) {
        StringTable table;
        std::string error;
        EXPECT_FALSE(parseStringTable(c.source, 2, table, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}
