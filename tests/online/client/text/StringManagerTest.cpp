/*
 * Checks how numbered strings are read back from a pair of files per language, offsets (.off) and
 * a text block (.bin), both encoded from a table built in memory. A test writes the pairs loose or
 * into a pack, has the manager or the client load them, then asks for strings by id and language
 * slot, so the writing has to come before the load. Slots are not table languages: 0 and 1 both
 * give English, and the others sit one above their table index. A string that can't be read
 * answers "?" instead of null.
 */
#include "client/app/CLumora.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/text/StringManager.h"

#include "contentgen/OnlineStrings.h"

#include "online/client/ClientFileSupport.h"

#include <gtest/gtest.h>

#include <string>

using contentgen::OnlineStringTable;
using lumora::StringManager;

namespace {

// A table of `count` strings "<stem> <id>", string 3 holding a line break.
OnlineStringTable tableOf(int count)
{
    OnlineStringTable table;
    // The count must be at least 4, because string 3 is overwritten below whatever the size.
    table.texts.resize(static_cast<std::size_t>(count));
    const char* stems[] = {"EN", "DE", "FR", "IT", "SP"};
    for (int id = 0; id < count; ++id)
        for (int language = 0; language < contentgen::kOnlineLanguageCount; ++language)
            table.texts[id][language] = std::string(stems[language]) + " " + std::to_string(id);
    for (auto& text : table.texts[3])
        text = "first line|second line";
    return table;
}

std::string offsetsOf(const OnlineStringTable& table, int language)
{
    return test::textOf(contentgen::encodeOnlineOffsets(table, language));
}

std::string textsOf(const OnlineStringTable& table, int language)
{
    return test::textOf(contentgen::encodeOnlineTexts(table, language));
}

// Gives a test a complete, valid set of files. The tests of broken tables then overwrite single
// files of it before they load.
void writeLooseTables(const test::ClientFiles& files, const OnlineStringTable& table)
{
    for (int language = 0; language < contentgen::kOnlineLanguageCount; ++language) {
        const std::string stem = contentgen::onlineStringStem(language);
        files.write(stem + ".off", offsetsOf(table, language));
        files.write(stem + ".bin", textsOf(table, language));
    }
}

class Strings : public ::testing::Test
{
protected:
    // Declared before the client, so the files are set up first and outlive it.
    test::ClientFiles Files;
    CLumora Client{nullptr, nullptr, nullptr, 0, nullptr, false};
    StringManager& Manager() { return *Client.GetStringManager(); }
};

TEST_F(Strings, IdsFindTheirTextInEveryLanguageSlot)
{
    writeLooseTables(Files, tableOf(StringManager::STRING_COUNT));
    EXPECT_EQ(Manager().load(), 0);
    EXPECT_STREQ(Manager().getString(0, 0), "EN 0");
    EXPECT_STREQ(Manager().getString(1, 0), "EN 1");
    const int last = StringManager::STRING_COUNT - 1;
    EXPECT_STREQ(Manager().getString(last, 0), ("EN " + std::to_string(last)).c_str());
    EXPECT_STREQ(Manager().getString(3, 2), "first line\nsecond line");

    struct Case
    {
        int language;
        const char* text;
    };
    const Case slots[] = {{0, "EN 7"}, {1, "EN 7"}, {2, "DE 7"}, {3, "FR 7"}, {4, "IT 7"}, {5, "SP 7"}};
    for (const Case& c : slots) {
        EXPECT_STREQ(Manager().getString(7, c.language), c.text) << "slot " << c.language;
        // A language of -1 means the client's current slot, so the free function has to return the
        // same text once the index is set.
        Client.SetLanguageIndex(c.language);
        EXPECT_STREQ(lumora::GetString(7, -1), c.text) << "current slot " << c.language;
    }
}

TEST_F(Strings, IdsOutsideTheTablesReadAsQuestionMarks)
{
    writeLooseTables(Files, tableOf(StringManager::STRING_COUNT));
    Manager().load();
    // The first id past the end, a negative one and both far extremes: a check of the upper bound
    // alone would let the negative ids through.
    for (int id : {StringManager::STRING_COUNT, -1, 1000, INT32_MIN})
        EXPECT_STREQ(Manager().getString(id, 0), "?") << id;
    // Slots run from 0 to 5, so 6 is the first one past the end, for reading as well as for
    // loading.
    EXPECT_STREQ(Manager().getString(0, 6), "?");
    EXPECT_STREQ(Manager().getString(0, -2), "?");
    EXPECT_EQ(Manager().load(6), -1);
}

TEST_F(Strings, TheClientLoadsItsTablesFromTheStringPack)
{
    const OnlineStringTable table = tableOf(StringManager::STRING_COUNT);
    std::vector<contentgen::PackRecord> records;
    for (int language = 0; language < contentgen::kOnlineLanguageCount; ++language) {
        const std::string stem = contentgen::onlineStringStem(language);
        records.push_back({stem + ".off", test::bytesOf(offsetsOf(table, language))});
        records.push_back({stem + ".bin", test::bytesOf(textsOf(table, language))});
    }
    Files.writePack("lmo_str.pak", records, contentgen::PackMode::Zlib);
    // A loose file with the name of a packed one. "DE 12" below shows that the pack's record was
    // used.
    Files.write("DE.bin", "not this");
    Client.LoadStrings();
    EXPECT_STREQ(Manager().getString(12, 2), "DE 12");
    // The string pack must not stay registered with the resource manager once the strings are
    // loaded.
    EXPECT_EQ(Client.GetResourceManager()->GetResFile(0), nullptr);
}

TEST_F(Strings, BrokenTablesAnswerQuestionMarksForTheStringsConcerned)
{
    const OnlineStringTable full = tableOf(StringManager::STRING_COUNT);
    const OnlineStringTable shortTable = tableOf(10);
    writeLooseTables(Files, full);

    // German: only ten strings. French: no tables at all. Italian: an empty
    // offsets file. Spanish: offsets past the text block.
    Files.write("DE.off", offsetsOf(shortTable, 1));
    Files.write("DE.bin", textsOf(shortTable, 1));
    Files.write("FR.off", "");
    Files.write("FR.bin", "");
    Files.write("IT.off", "");
    std::string spanish = textsOf(full, 4);
    // The offsets still describe the whole block. String 1 ends within the half that is left and
    // stays readable, while the last string lies beyond it.
    Files.write("SP.bin", spanish.substr(0, spanish.size() / 2));
    Manager().load();

    EXPECT_STREQ(Manager().getString(9, 2), "DE 9");
    EXPECT_STREQ(Manager().getString(10, 2), "?");
    // The count comes from the loaded table, not from STRING_COUNT: id 9 is the last German string
    // and 10 the first one missing.
    EXPECT_EQ(Manager().getCount(2), 10);
    EXPECT_STREQ(Manager().getString(0, 3), "?");
    EXPECT_STREQ(Manager().getString(0, 4), "?");
    EXPECT_STREQ(Manager().getString(1, 5), "SP 1");
    EXPECT_STREQ(Manager().getString(StringManager::STRING_COUNT - 1, 5), "?");
}

TEST_F(Strings, OffsetsRunningBackwardsOrAnUnendedBlockAnswerQuestionMarks)
{
    const OnlineStringTable table = tableOf(StringManager::STRING_COUNT);
    writeLooseTables(Files, table);
    std::string offsets = offsetsOf(table, 0);
    // The end of string 5 put before its start.
    offsets[2 + 2 * 5] = 1;
    offsets[2 + 2 * 5 + 1] = 0;
    Files.write("EN.off", offsets);
    std::string german = textsOf(table, 1);
    // The block keeps its length, so the offsets still fit, but the last string no longer ends in
    // a zero. The strings before it have their own.
    german.back() = 'x'; // the last zero gone
    Files.write("DE.bin", german);
    Manager().load();

    EXPECT_STREQ(Manager().getString(5, 0), "?");
    EXPECT_STREQ(Manager().getString(4, 0), "EN 4");
    const int last = StringManager::STRING_COUNT - 1;
    EXPECT_STREQ(Manager().getString(last, 2), "?");
    EXPECT_STREQ(Manager().getString(last - 1, 2), ("DE " + std::to_string(last - 1)).c_str());
}

TEST(StringsWithoutClient, AnswerQuestionMarks)
{
    // This needs a plain TEST, as the Strings fixture would create a client. A client left over
    // from another test would make the check below meaningless.
    ASSERT_EQ(g_pLumoraInstance, nullptr);
    EXPECT_STREQ(lumora::GetString(0, -1), "?");
    StringManager strings;
    EXPECT_STREQ(strings.getString(0, 0), "?");
    EXPECT_STREQ(strings.getString(0, -1), "?");
}

} // namespace
