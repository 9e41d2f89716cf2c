#pragma once

// The main menu entered through the state manager, as the splash enters it:
// the generated sprites, fonts, tuning script and menu texts, a sound bank
// with the menu's music and sounds, the fader, and a level table whose first
// level is "newScrapvale". Each frame is the input's snapshot, the state
// update and the page pops, as the application runs them.

#include "LevelPlayFixture.h"
#include "game/common/sound/NamedSoundBank.h"

#include "ai/framework/LuaTuning.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/LuaScript.h"
#include "common/text/LangMgr.h"
#include "lua/LuaTinker.h"
#include "states/GSLumora.h"
#include "states/GSMainMenu.h"
#include "states/menu/CMenuState.h"
#include "states/menu/MSMainMenu.h"
#include "utility/Math.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace test {

// A string of the menu table loaded.
inline const wchar_t* MenuText(int id) { return LangMgr::GetString(LangMgr::TEXT_MENU, id); }

class MainMenuTest : public LevelPlayTest
{
protected:
    // Touch points of the logic screen.
    struct Point
    {
        int x, y;
    };
    static constexpr Point ON_INFO = {30, 290};
    static constexpr Point ON_ONLINE = {400, 20};

    void SetUp() override
    {
        LevelPlayTest::SetUp();
        for (const char* sheet : {"data/2d/splash.png", "data/2d/main_menu.png", "data/2d/main_menu2.png",
                                  "data/2d/social_link.png", "data/2d/lumora.png", "data/2d/level_select.png"})
            addSheet(sheet, 1024);
        Sounds.reset(new NamedSoundBank(SoundDir,
                                        {"MUSIC/m_menu", "MUSIC/m_other", "SFX/BROWSE", "SFX/MENUOK", "SFX/WORMHOP2"}));
        lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
        // The layout is read once per run: these tests read it anew.
        g_bForceRefreshLua = true;
        GSMainMenu::RefreshLua();
        g_bForceRefreshLua = false;
        Root::GetSingleton()->m_fader = &Fader;
        useTable({L"newScrapvale", L"second"});
        g_bUnlockAllLevel = false;
        g_resourceError = false;
        GSLumora::m_startClient = [] { return true; };
        GSLumora::m_hasClientEnded = [] { return s_clientEnded; };
        s_clientEnded = false;
        Math::ResetRandom();
    }

    void TearDown() override
    {
        SAFE_DELETE(GSManager::Instance());
        GSLumora::m_startClient = nullptr;
        GSLumora::m_hasClientEnded = nullptr;
        Root::GetSingleton()->m_fader = nullptr;
        g_bUnlockAllLevel = false;
        Sounds.reset();
        Math::ResetRandom();
        LevelPlayTest::TearDown();
    }

    static void withSavedGame(bool saved) { Game::m_saveData[0].m_bHasData = saved; }

    // The main menu as the current state, its first update run.
    void enterMenu()
    {
        states().ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
        ASSERT_NE(g_gsMainMenu, nullptr);
        frame();
    }

    static GSManager& states() { return *GSManager::GetSingleton(); }

    static int stateId()
    {
        const GameState* state = states().GetCurrentState();
        return state ? static_cast<int>(state->GetStateId()) : -1;
    }

    static CMenuState* page() { return g_gsMainMenu ? g_gsMainMenu->GetCurrentMenuState() : nullptr; }

    static std::string pageName() { return page() ? page()->GetClassName() : "none"; }

    // One frame of the application.
    static void frame()
    {
        nextFrame();
        states().Update();
    }

    std::vector<PaintedQuad> drawFrame()
    {
        return quadsOf([] { states().Draw(); });
    }

    // A frame and its drawing, which gives the rows their touch rectangles,
    // with the fade over it, which moves on as it is drawn.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
            drawFrame();
            Fader.draw();
        }
    }

    static void press(Point p)
    {
        fingerAt(p.x, p.y);
        mouse().PressButton(0);
        frame();
    }

    static void release(Point p)
    {
        fingerAt(p.x, p.y);
        mouse().ReleaseButton(0);
        frame();
    }

    static void tap(Point p)
    {
        press(p);
        release(p);
    }

    // The middle of the item's row as last drawn.
    static Point onRow(int item)
    {
        const TMenuItem::Rect& r = page()->m_pItems[item].hitRect;
        return {logicX((r.left + r.right) / 2), logicY((r.top + r.bottom) / 2)};
    }

    // A tap on the item's row, then the frames of its slide.
    void chooseRow(int item)
    {
        drawFrame();
        tap(onRow(item));
        frames(15);
    }

    static bool s_clientEnded;
    TempDir SoundDir;
    std::unique_ptr<NamedSoundBank> Sounds;
    FadeInOut Fader;
};

inline bool MainMenuTest::s_clientEnded = false;

} // namespace test
