#pragma once

// Menu screens drawn on the real GL ES driver, standing in the generated
// game folder with its fonts, pictures and English menu texts, and read back
// from the game's turned screen by design rectangle.

#include "game/GeneratedData.h"
#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/input/InputTestSupport.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/input/InputManager.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {

class MenuScreenDrawingTest : public GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Here.change(gameFolder()));
        GraphicsDrawingTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        createStandardInputDevices();
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
    }

    void TearDown() override
    {
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        SAFE_DELETE(FontManager::Instance());
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        GraphicsDrawingTest::TearDown();
    }

    // The game's language and its menu texts, as the language page sets them.
    static void useLanguage(int language)
    {
        LangMgr::SetLangId(language);
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
    }

    // How many pixels of the design rectangle pass the test, sampled every
    // 2.25 design pixels (one screen pixel).
    static int pixelsIn(float left, float top, float right, float bottom, const std::function<bool(Pixel)>& test)
    {
        int count = 0;
        for (float y = top; y < bottom; y += 2.25f)
            for (float x = left; x < right; x += 2.25f)
                count += test(designPixel(x, y)) ? 1 : 0;
        return count;
    }

    CurrentDirectory Here;
};

} // namespace test
