/*
 * Checks the three packs the build leaves in the game's folder, and the client code that reads
 * them. One test opens the archives directly, one compares the strings a client loads from them
 * with tables encoded afresh from strings.tsv, and one measures fonts and pictures read through
 * the client's resource manager. The tests find the packs through the global g_lmoResourcePath,
 * which a scoped object sets and empties again, so that object has to be alive before a pack is
 * opened.
 */
#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/resource/CLumoraMemoryStream.h"
#include "client/resource/CLumoraResourceManager.h"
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

using Texts = std::vector<std::string>; // slot * STRING_COUNT + id

// Slots form the outer loop, so one language's strings lie together and the texts of two managers
// can be compared with a single ==.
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
    // The path is global: left set, it would carry this folder into later tests of the same
    // process.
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
    // Each language brings two tables, .off and .bin. Six slots with English in two of them make
    // five languages, hence 10 records.
    EXPECT_EQ(strings.GetCount(), 10);
}

TEST(GeneratedPacks, StringsFromThePackEqualTheLooseFiles)
{
    Texts fromPack;
    {
        // At the end of this block the client goes first and the path is emptied after it, so the
        // built packs' folder is no longer set when fromFiles loads. The texts survive as copies.
        BesideTheGame game;
        CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
        client.LoadStrings();
        fromPack = allStrings(*client.GetStringManager());
    }

    // The same tables as plain files beside a program without packs.
    std::ifstream in(std::string(CONTENT_DIR) + "/online/strings.tsv", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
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
    // The client asks for every string the table holds.
    const std::size_t count = contentgen::kOnlineStringCount;
    // The fixed indexes below reach past 2 * count, so a wrong size has to stop the test here.
    ASSERT_EQ(fromPack.size(), 6u * count);
    // Division and remainder undo the flat index: 2 * count + 24 is reported as slot 2, string 24.
    for (std::size_t i = 0; i < fromPack.size(); ++i)
        EXPECT_NE(fromPack[i], "?") << "slot " << i / count << ", string " << i % count;
    // Both English slots, and a line break where the table has '|'.
    EXPECT_EQ(fromPack[24], fromPack[count + 24]);
    // Both sides of the comparison above go through StringManager, so a loader that put English
    // into every slot would pass it. Slot 2 holding another text rules that out.
    EXPECT_NE(fromPack[2 * count + 24], fromPack[24]);
    EXPECT_NE(fromPack[136].find('\n'), std::string::npos);
}

TEST(GeneratedPacks, TheClientReadsTheGeneratedSpritesAndFonts)
{
    BesideTheGame game;
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    lumora::CLumoraResFile fontPack, artPack;
    ASSERT_TRUE(fontPack.Open("lmo_font.pak"));
    ASSERT_TRUE(artPack.Open("lmo_res.pak"));
    client.GetResourceManager()->AddResFile(&fontPack);
    client.GetResourceManager()->AddResFile(&artPack);
    for (int n = 1; n <= 14; ++n) {
        const std::string name = "font" + std::to_string(n) + ".bsprite";
        lumora::CLumoraMemoryStream stream(name.c_str());
        CLumoraASprite sprite(stream.GetBuffer(), 0, stream.GetLength());
        ASSERT_FALSE(sprite.IsEmpty()) << name;
        // Module n of frame 0 draws the character n + 32: 'A' (65) is module 33. The 219 modules
        // have indexes 0 to 218, where the glyph loop below ends.
        EXPECT_EQ(sprite.GetFModules(0), 219) << name;
        const int height = sprite.GetModuleHeight(0);
        EXPECT_GT(height, 8) << name;
        for (const char c : std::string("AZaz09.,-")) {
            EXPECT_GT(sprite.GetFrameModuleWidth(0, c - 32), 0) << name << " " << c;
            EXPECT_EQ(sprite.GetFrameModuleHeight(0, c - 32), height) << name << " " << c;
        }
        for (int glyph = 160; glyph <= 218; ++glyph)
            EXPECT_GT(sprite.GetFrameModuleWidth(0, glyph), 0) << name << " " << glyph;
    }
    lumora::CLumoraMemoryStream menuFile("menu.bsprite");
    CLumoraASprite menu(menuFile.GetBuffer(), 0, menuFile.GetLength());
    for (int frame : {0, 8, 9, 10, 11, 195, 207, 224, 229, 232, 239})
        EXPECT_GT(menu.GetFModules(frame), 0) << frame;
    // The back and go buttons are measured by their frame rectangles.
    EXPECT_EQ(menu.GetFrameWidth(8), 62);
    EXPECT_EQ(menu.GetFrameHeight(10), 56);
    lumora::CLumoraMemoryStream flagFile("flag.bsprite");
    CLumoraASprite flags(flagFile.GetBuffer(), 0, flagFile.GetLength());
    ASSERT_EQ(flags.GetFrameCount(), 84);
    // With 84 frames the last index is 83; frame 0 is left out of the size check.
    for (int frame = 1; frame <= 83; ++frame) {
        EXPECT_EQ(flags.GetFrameWidth(frame), 78) << frame;
        EXPECT_EQ(flags.GetFrameHeight(frame), 53) << frame;
    }
    // The packs were declared after the client and are destroyed before it, so the manager has to
    // let go of their addresses first.
    client.GetResourceManager()->RemoveResFile(&fontPack);
    client.GetResourceManager()->RemoveResFile(&artPack);
}
