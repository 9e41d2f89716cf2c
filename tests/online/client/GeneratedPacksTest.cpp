#include "client/app/CLumora.h"
#include "client/resource/CLumoraResFile.h"
#include "client/text/StringManager.h"

#include "contentgen/OnlineStrings.h"

#include "online/client/ClientFileSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>; // slot * 245 + id

Texts allStrings(const lumora::StringManager& strings)
{
    Texts texts;
    for (int slot = 0; slot < lumora::StringManager::LANGUAGE_COUNT; ++slot)
        for (int id = 0; id < lumora::StringManager::STRING_COUNT; ++id)
            texts.push_back(strings.getString(id, slot));
    return texts;
}

// Points the client's files at the folder of the built game for a while.
class BesideTheGame
{
public:
    BesideTheGame() { std::strcpy(g_lmoResourcePath, GAME_DIR "/"); }
    ~BesideTheGame() { g_lmoResourcePath[0] = '\0'; }
};

} // namespace

TEST(GeneratedPacks, TheBuildWritesThePacksBesideTheGame)
{
    BesideTheGame game;
    for (const char* name : {"lmo_str.pak", "lmo_font.pak", "lmo_res.pak"}) {
        lumora::CLumoraResFile pack;
        EXPECT_TRUE(pack.Open(name)) << name;
        EXPECT_EQ(pack.GetMode(), lumora::CLumoraResFile::MODE_ZLIB) << name;
    }
    lumora::CLumoraResFile strings;
    ASSERT_TRUE(strings.Open("lmo_str.pak"));
    EXPECT_EQ(strings.GetCount(), 10);
}

TEST(GeneratedPacks, StringsFromThePackEqualTheLooseFiles)
{
    Texts fromPack;
    {
        BesideTheGame game;
        CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
        client.LoadStrings();
        fromPack = allStrings(*client.GetStringManager());
    }

    // The same tables as plain files beside a program without packs.
    std::ifstream in(std::string(CONTENT_DIR) + "/online/strings.tsv", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    contentgen::OnlineStringTable table;
    std::string error;
    ASSERT_TRUE(contentgen::parseOnlineStrings(source, table, error)) << error;
    test::ClientFiles loose;
    for (int language = 0; language < contentgen::kOnlineLanguageCount; ++language) {
        const std::string stem = contentgen::onlineStringStem(language);
        loose.write(stem + ".off", test::textOf(contentgen::encodeOnlineOffsets(table, language)));
        loose.write(stem + ".bin", test::textOf(contentgen::encodeOnlineTexts(table, language)));
    }
    lumora::StringManager fromFiles;
    fromFiles.load();

    EXPECT_EQ(fromPack, allStrings(fromFiles));
    ASSERT_EQ(fromPack.size(), 6u * 245u);
    for (std::size_t i = 0; i < fromPack.size(); ++i)
        EXPECT_NE(fromPack[i], "?") << "slot " << i / 245 << ", string " << i % 245;
    // Both English slots, and a line break where the table has '|'.
    EXPECT_EQ(fromPack[24], fromPack[245 + 24]);
    EXPECT_NE(fromPack[2 * 245 + 24], fromPack[24]);
    EXPECT_NE(fromPack[136].find('\n'), std::string::npos);
}
