/*
 * Checks that repeated GetSingleton calls hand back one object and that constructing a second
 * TextureCache aborts. The singletons are process-wide, so both tests delete what they made
 * through Instance(); otherwise it would carry over into the next test.
 */
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/text/FontManager.h"

#include <gtest/gtest.h>


TEST(SpriteSingletons, AreCreatedOnFirstUseOnly)
{
    TextureCache* cache = TextureCache::GetSingleton();
    EXPECT_EQ(TextureCache::GetSingleton(), cache);
    FontManager* fonts = FontManager::GetSingleton();
    EXPECT_EQ(FontManager::GetSingleton(), fonts);
    EXPECT_NE(ASpriteManager::GetSingleton(), nullptr);

    SAFE_DELETE(ASpriteManager::Instance());
    SAFE_DELETE(FontManager::Instance());
    SAFE_DELETE(TextureCache::Instance());
}

TEST(SpriteSingletons, ASecondInstanceIsAnError)
{
    TextureCache::GetSingleton();
    EXPECT_DEATH(new TextureCache(), "!msSingleton");
    SAFE_DELETE(TextureCache::Instance());
}
