/*
 * Checks what can be asked of a client that has not run a frame: the global access to it, its two
 * language mappings and its table of named images. A test that needs a client builds its own with
 * null pointers and lets it go at the end, since the client publishes itself in a global that must
 * be null again for the next test.
 */
#include "client/app/CLumora.h"
#include "client/resource/CLumoraResourceManager.h"

#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registered images are never looked into: any distinct address will do.
lumora::CLumoraImage* imageNumber(int n)
{
    // The offset keeps number 0 from becoming a null pointer, which is what a failed lookup
    // returns.
    return reinterpret_cast<lumora::CLumoraImage*>(static_cast<std::uintptr_t>(0x1000 + n));
}

} // namespace

TEST(ClientAccess, TheInstanceIsReachableWhileItLives)
{
    EXPECT_EQ(g_pLumoraInstance, nullptr);
    EXPECT_EQ(GetResourceManager(), nullptr);
    {
        CLumora client(nullptr, nullptr, nullptr, 3, nullptr, true);
        EXPECT_EQ(g_pLumoraInstance, &client);
        EXPECT_EQ(GetResourceManager(), client.GetResourceManager());
        EXPECT_NE(GetResourceManager(), nullptr);
        EXPECT_EQ(client.GetLanguageIndex(), 3);
        EXPECT_TRUE(client.HasLeaderBoard());
    }
    EXPECT_EQ(g_pLumoraInstance, nullptr);
}

TEST(ClientAccess, ArtworkLanguageFollowsTheLanguageIndex)
{
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    // Indexes 0 and 1 share artwork 0, so the artwork number then trails by one (3 gives 2),
    // except at the end, where 4 gives 4 and 5 gives 3.
    const int artwork[] = {0, 0, 1, 2, 4, 3};
    for (int index = 0; index < 6; ++index) {
        client.SetLanguageIndex(index);
        EXPECT_EQ(client.getLang(), artwork[index]) << "language index " << index;
    }
    // An index out of range falls back to artwork 0. The loop ended on artwork 3, so this 0 cannot
    // be left over from it.
    client.SetLanguageIndex(9);
    EXPECT_EQ(client.getLang(), 0);
}

TEST(ClientAccess, GameLanguagesMapToTheClientsTables)
{
    struct Case
    {
        LangMgr::MULTILANG game;
        int client;
    };
    // Japanese shares index 0 with English, and no game language leads to index 1.
    const Case cases[] = {{LangMgr::LANG_EN, 0}, {LangMgr::LANG_FR, 3}, {LangMgr::LANG_IT, 4},
                          {LangMgr::LANG_DE, 2}, {LangMgr::LANG_ES, 5}, {LangMgr::LANG_JP, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CLumora::LanguageIndexForGame(c.game), c.client) << "game language " << c.game;
}

TEST(ClientAccess, ImageRegistryHoldsTwentyNamedImages)
{
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(client.GetImageByName("menu"), nullptr);
    for (int i = 0; i < CLumora::IMAGE_REGISTRY_SIZE; ++i)
        EXPECT_TRUE(client.RegisterImage(("image" + std::to_string(i)).c_str(), imageNumber(i))) << i;
    // Images 0 to 19 fill the table. The next one is refused, and image7 below shows that the
    // earlier entries stay.
    EXPECT_FALSE(client.RegisterImage("image20", imageNumber(20)));
    EXPECT_EQ(client.GetImageByName("image20"), nullptr);
    EXPECT_EQ(client.GetImageByName("image7"), imageNumber(7));
    // "image" begins every registered name, so a lookup that compared only a prefix would wrongly
    // find one.
    EXPECT_EQ(client.GetImageByName("image"), nullptr);
    EXPECT_EQ(client.GetImageByName(nullptr), nullptr);

    client.ClearImageRegistry();
    EXPECT_EQ(client.GetImageByName("image7"), nullptr);
    // The first of two entries of one name answers; long names are kept cut
    // to their slot and found by the same name.
    const std::string longName = "a_rather_long_image_name.gtx";
    // The table was full before it was cleared, so these registrations also show that its slots
    // are free again.
    EXPECT_TRUE(client.RegisterImage("twice", imageNumber(1)));
    EXPECT_TRUE(client.RegisterImage("twice", imageNumber(2)));
    EXPECT_TRUE(client.RegisterImage(longName.c_str(), imageNumber(3)));
    EXPECT_EQ(client.GetImageByName("twice"), imageNumber(1));
    EXPECT_EQ(client.GetImageByName(longName.c_str()), imageNumber(3));
}
