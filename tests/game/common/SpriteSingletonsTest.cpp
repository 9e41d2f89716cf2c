/*
 * Checks when the sprite-related singletons come into being and in what order ReleaseAllSingleton
 * takes them down. Two probe subclasses write into a shared log, from their destructors, which
 * singletons still exist at that moment, and one test compares the log after the release. The
 * singletons outlive a test body, so each test releases them before it ends and the next one
 * starts with none.
 */
#include "common/ASpriteManager.h"
#include "common/FontManager.h"
#include "common/InputManager.h"
#include "common/Root.h"
#include "common/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// What still exists when a manager goes.
std::string Survivors()
{
    std::string alive;
    if (InputManager::Instance())
        alive += " input";
    if (ASpriteManager::Instance())
        alive += " sprites";
    if (FontManager::Instance())
        alive += " fonts";
    if (TextureCache::Instance())
        alive += " textures";
    if (Root::Instance())
        alive += " root";
    return alive;
}

class ProbeSpriteManager : public ASpriteManager
{
public:
    // This body runs before the base destructors, so the manager is still registered and its own
    // name is in its line.
    ~ProbeSpriteManager() override { g_log.push_back("sprites:" + Survivors()); }
};

class ProbeFontManager : public FontManager
{
public:
    ~ProbeFontManager() override { g_log.push_back("fonts:" + Survivors()); }
};

} // namespace

TEST(SpriteSingletons, AreCreatedOnFirstUseOnly)
{
    TextureCache* cache = TextureCache::GetSingleton();
    EXPECT_EQ(TextureCache::GetSingleton(), cache);
    FontManager* fonts = FontManager::GetSingleton();
    EXPECT_EQ(FontManager::GetSingleton(), fonts);
    EXPECT_NE(ASpriteManager::GetSingleton(), nullptr);

    ReleaseAllSingleton();
    EXPECT_EQ(TextureCache::Instance(), nullptr);
    EXPECT_EQ(FontManager::Instance(), nullptr);
    EXPECT_EQ(ASpriteManager::Instance(), nullptr);
}

TEST(SpriteSingletons, GoAfterTheInputAndBeforeTheTextureCacheAndRoot)
{
    g_log.clear();
    InputManager::GetSingleton();
    // Construction alone registers the probe as the singleton, so no pointer is kept and the
    // release deletes it.
    new ProbeSpriteManager();
    new ProbeFontManager();
    TextureCache::GetSingleton();
    Root::GetSingleton();

    ReleaseAllSingleton();
    // "input" in neither line shows that the input manager went first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"sprites: sprites fonts textures root", "fonts: fonts textures root"}));
    EXPECT_EQ(Survivors(), "");
}

TEST(SpriteSingletons, NoFontIsAvailableYet)
{
    for (int type = 0; type < FontManager::FONT_TYPE_COUNT; ++type)
        EXPECT_EQ(FontManager::GetSingleton()->GetFont(static_cast<FontManager::FontType>(type)), nullptr) << type;
    ReleaseAllSingleton();
}

TEST(SpriteSingletons, ASecondInstanceIsAnError)
{
    TextureCache::GetSingleton();
    EXPECT_DEATH(new TextureCache(), "!msSingleton");
    // The death statement ran in a child process, so this process still holds its cache.
    ReleaseAllSingleton();
}
