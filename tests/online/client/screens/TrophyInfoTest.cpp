#include "client/screens/TrophyInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Parsed
{
    std::unique_ptr<TrophyInfo[]> trophies;
    int count = -1;
};

Parsed parse(const char* text, int length)
{
    Parsed parsed;
    parsed.trophies.reset(processTrophyList(text, length, parsed.count));
    return parsed;
}

Parsed parse(const std::string& text) { return parse(text.c_str(), static_cast<int>(text.size())); }

TEST(TrophyList, ReadsEveryFieldOfEveryRecord)
{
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
        const Parsed parsed = parse(c.text, c.length);
        EXPECT_EQ(c.count, parsed.count) << (c.text ? c.text : "null");
        EXPECT_EQ(c.count == 0, parsed.trophies == nullptr) << (c.text ? c.text : "null");
    }
    const Parsed cut = parse("1^a|2^b|3^c", 3);
    ASSERT_EQ(1, cut.count);
    EXPECT_STREQ("a", cut.trophies[0].name);
}

TEST(TrophyList, CutsLongRecordsAndFieldsToTheirBuffers)
{
    const std::string longName(300, 'n');
    const Parsed names = parse("5^" + longName + "^d^7");
    ASSERT_EQ(1, names.count);
    EXPECT_EQ(std::string(TrophyInfo::FIELD_ROOM - 1, 'n'), names.trophies[0].name);
    EXPECT_STREQ("", names.trophies[0].description);

    // The record is cut at 255 characters: of its last field "tail" only "t" is left.
    const std::string name(120, 'x');
    const std::string description(127, 'y');
    const Parsed record = parse("9^" + name + "^" + description + "^42^tail|8^b");
    ASSERT_EQ(2, record.count);
    EXPECT_EQ(9, record.trophies[0].id);
    EXPECT_EQ(description, record.trophies[0].description);
    EXPECT_EQ(42, record.trophies[0].value);
    EXPECT_STREQ("t", record.trophies[0].text);
    EXPECT_EQ(8, record.trophies[1].id);
}

} // namespace
