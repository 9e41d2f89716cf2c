/*
 * Feeds trophy lists as text to processTrophyList and checks the records and the count it gives
 * back. Records are parted by '|' and their fields by '^', in the order id, name, description,
 * value, text. Both parse helpers end in a Parsed, which owns the returned array, so the tests
 * need not free it. The tests cover the plain reading of fields, how records are counted within
 * the given length, and how texts too long for their room are cut.
 */
#include "client/screens/TrophyInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Parsed
{
    std::unique_ptr<TrophyInfo[]> trophies;
    // Starts at -1, a count no list has, so that a parser that left it unwritten would not pass
    // for one that found no records.
    int count = -1;
};

Parsed parse(const char* text, int length)
{
    Parsed parsed;
    // reset takes the array over and later frees it with delete[]; a null result is fine and
    // leaves trophies empty.
    parsed.trophies.reset(processTrophyList(text, length, parsed.count));
    return parsed;
}

// The length is in bytes, not characters, which matters for the UTF-8 texts below.
Parsed parse(const std::string& text) { return parse(text.c_str(), static_cast<int>(text.size())); }

TEST(TrophyList, ReadsEveryFieldOfEveryRecord)
{
    // The last record has an empty description, a negative value and no fifth field at all; its
    // text must then come out empty.
    const Parsed parsed = parse("1^First^Finish a level^10^well done|22^Second^Beat a boss^20^yes|3^Third^^-5");
    ASSERT_EQ(3, parsed.count);
    const struct {
        int id;
        const char* name;
        const char* description;
        int value;
        const char* text;
    } expected[] = {{1, "First", "Finish a level", 10, "well done"},
                    {22, "Second", "Beat a boss", 20, "yes"},
                    {3, "Third", "", -5, ""}};
    for (int i = 0; i < 3; ++i) {
        const TrophyInfo& t = parsed.trophies[i];
        EXPECT_EQ(expected[i].id, t.id) << i;
        EXPECT_STREQ(expected[i].name, t.name) << i;
        EXPECT_STREQ(expected[i].description, t.description) << i;
        EXPECT_EQ(expected[i].value, t.value) << i;
        EXPECT_STREQ(expected[i].text, t.text) << i;
        EXPECT_EQ(nullptr, t.icon) << i;
    }
}

TEST(TrophyList, CountsRecordsByTheirSeparatorsWithinTheLength)
{
    const struct {
        const char* text;
        int length;
        int count;
    } cases[] = {
        {nullptr, 10, 0},
        {"", 0, 0},
        {"1^a", 0, 0},
        {"7^only", 6, 1},
        // Empty records between separators still count.
        {"1^a||2^b|", 9, 4},
        // Separators past the length do not.
        {"1^a|2^b|3^c", 3, 1},
    };
    for (const auto& c : cases) {
        // The two-argument parse is needed here: the other would build a std::string from the null
        // text.
        const Parsed parsed = parse(c.text, c.length);
        EXPECT_EQ(c.count, parsed.count) << (c.text ? c.text : "null");
        // The array is null exactly when the count is 0, so a caller may test either.
        EXPECT_EQ(c.count == 0, parsed.trophies == nullptr) << (c.text ? c.text : "null");
    }
    // Three bytes are just "1^a": the name must end there and not run on into "|2^b".
    const Parsed cut = parse("1^a|2^b|3^c", 3);
    ASSERT_EQ(1, cut.count);
    EXPECT_STREQ("a", cut.trophies[0].name);
}

// Repeats a piece to at least `bytes` bytes.
std::string repeatedTo(const std::string& piece, size_t bytes)
{
    std::string text;
    // Whole pieces only, so the result can pass `bytes`; 126 is a multiple of both 3 and 2, and
    // gives exactly 42 or 63 characters.
    while (text.size() < bytes)
        text += piece;
    return text;
}

TEST(TrophyList, ALongRecordKeepsEveryFieldAndCutsEachLongTextAloneBetweenCharacters)
{
    const std::string kanji = "\xE6\xBC\xA2";   // 3 bytes: 127 falls inside the 43rd
    const std::string eAcute = "\xC3\xA9";      // 2 bytes: 127 falls inside the 64th
    // One byte of the room is kept for the closing zero, which leaves 127 for text.
    const std::string room(TrophyInfo::FIELD_ROOM - 1, 'n');
    const struct {
        const char* what;
        std::string record;
        int id;
        std::string name, description;
        int value;
        std::string text;
    } cases[] = {
        {"short", "3^Gold^Get it^300^g", 3, "Gold", "Get it", 300, "g"},
        {"300-byte name and description", "1^" + std::string(300, 'n') + "^" + std::string(300, 'd') + "^100^tail", 1,
         room, std::string(127, 'd'), 100, "tail"},
        {"3000-byte non-ASCII name and description",
         "2^" + repeatedTo(kanji, 3000) + "^" + repeatedTo(eAcute, 3000) + "^200^\xC3\xBC", 2, repeatedTo(kanji, 126),
         repeatedTo(eAcute, 126), 200, "\xC3\xBC"},
        {"a name that fills the room to its last byte", "4^a" + repeatedTo(kanji, 300) + "^d^5^t", 4,
         "a" + repeatedTo(kanji, 126), "d", 5, "t"},
        {"a 3000-byte fifth text", "5^n^d^7^" + repeatedTo(eAcute, 3000), 5, "n", "d", 7, repeatedTo(eAcute, 126)},
        {"numbers written long are read whole", "6^n^d^" + std::string(3000, '0') + "250^t", 6, "n", "d", 250, "t"},
    };
    for (const auto& c : cases) {
        // Between short records, which must stay whole too.
        const Parsed parsed = parse("90^Before^b^10^x|" + c.record + "|91^After^a^20^y");
        // An assertion, since the lines below index the second and third records.
        ASSERT_EQ(3, parsed.count) << c.what;
        const TrophyInfo& t = parsed.trophies[1];
        EXPECT_EQ(c.id, t.id) << c.what;
        EXPECT_EQ(c.name, t.name) << c.what;
        EXPECT_EQ(c.description, t.description) << c.what;
        EXPECT_EQ(c.value, t.value) << c.what;
        EXPECT_EQ(c.text, t.text) << c.what;
        EXPECT_EQ(10, parsed.trophies[0].value) << c.what;
        EXPECT_EQ(91, parsed.trophies[2].id) << c.what;
        EXPECT_STREQ("After", parsed.trophies[2].name) << c.what;
        EXPECT_EQ(20, parsed.trophies[2].value) << c.what;
    }
}

} // namespace
