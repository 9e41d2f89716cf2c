#pragma once

// Dialogs and menu buttons as the game shows them, on the recording driver
// with the generated fonts and pictures: the English strings are loaded and
// the standard input devices exist.

#include "game/GeneratedDataRecording.h"
#include "game/common/input/InputTestSupport.h"

#include "common/draw2d/ASprite.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace test {

class DialogRecordingTest : public GeneratedDataRecordingTest
{
protected:
    void SetUp() override
    {
        GeneratedDataRecordingTest::SetUp();
        createStandardInputDevices();
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
    }

    void TearDown() override
    {
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        LangMgr::SetLangId(LangMgr::LANG_EN);
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        GeneratedDataRecordingTest::TearDown();
    }

    // The menu sprite's frame that a one-module quad shows, told by its
    // texture rectangle among the candidates; -1 for none.
    static int menuFrameOf(const PaintedQuad& quad, std::initializer_list<int> candidates)
    {
        const std::shared_ptr<ASprite> sprite =
            ASpriteManager::GetSingleton()->GetASprite("data/2d/menu_resource.bsprite");
        if (!sprite)
            return -1;
        const float u = std::min({quad.v[0].TCoords.X, quad.v[1].TCoords.X, quad.v[2].TCoords.X, quad.v[3].TCoords.X});
        const float v = std::min({quad.v[0].TCoords.Y, quad.v[1].TCoords.Y, quad.v[2].TCoords.Y, quad.v[3].TCoords.Y});
        for (int frame : candidates) {
            const ASprite::Module module = sprite->GetModule(sprite->GetModuleIndexInFrame(frame, 0));
            if (std::fabs(module.uMin - u) < 1e-4f && std::fabs(module.vMin - v) < 1e-4f)
                return frame;
        }
        return -1;
    }

    // One frame of the application's input: the snapshot of every device.
    static void nextFrame() { InputManager::GetSingleton()->Update(); }

    static Keyboard& keys() { return *Root::GetSingleton()->GetKeyBoard(); }
    static Mouse& mouse() { return *Root::GetSingleton()->GetMouse(); }

    // A finger at a point of the 480 x 320 logic screen.
    static void fingerAt(int x, int y)
    {
        mouse().m_cursorX = x;
        mouse().m_cursorY = y;
    }

    // A finger pressed and released on the logic point, each in a frame of
    // the caller's.
    template <class Frame> static void tapAt(int x, int y, Frame frame)
    {
        fingerAt(x, y);
        mouse().PressButton(0);
        frame();
        mouse().ReleaseButton(0);
        frame();
    }
};

// The raw code that presses exactly that game key, from the keyboard's table.
inline unsigned char rawKey(int gameKey)
{
    for (const KeyListEntry& entry : KEY_LIST)
        if (entry.mask == gameKey)
            return entry.rawCode;
    ADD_FAILURE() << "no raw code for game key " << gameKey;
    return 0;
}

const unsigned char RAW_UP = rawKey(GAME_KEY_UP);
const unsigned char RAW_DOWN = rawKey(GAME_KEY_DOWN);
const unsigned char RAW_LEFT = rawKey(GAME_KEY_LEFT);
const unsigned char RAW_RIGHT = rawKey(GAME_KEY_RIGHT);
const unsigned char RAW_JUMP = rawKey(GAME_KEY_JUMP);
const unsigned char RAW_WHIP = rawKey(GAME_KEY_WHIP);
const unsigned char RAW_PAUSE = rawKey(GAME_KEY_PAUSE);

// The logic point that maps onto a design point.
inline int logicX(float designX)
{
    return static_cast<int>(std::lround((designX - 100.0f) / 2.25f));
}

inline int logicY(float designY)
{
    return static_cast<int>(std::lround(designY / 2.25f));
}

} // namespace test
