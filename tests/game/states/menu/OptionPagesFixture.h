#pragma once

// The option pages in their two owners: the main menu as the splash enters
// it, or the pause menu over a level being played (the level's own state
// only logs). The played effects are recorded by name, the option record
// starts from known values, and the option file lands in the test's folder.

#include "game/states/MainMenuFixture.h"
#include "game/states/StateCallLog.h"

#include "ai/hero/CWorm.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"
#include "pdl.h"
#include "states/GSIGMMenu.h"
#include "states/Game.h"
#include "states/menu/ScrollBar.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace test {

class OptionPagesTest : public MainMenuTest
{
protected:
    // The record the option file starts from, fields 1 to 7.
    static constexpr OPTION_DATA KNOWN_OPTIONS = {111, 222, 0, 0, 333, 1, 1};

    void SetUp() override
    {
        MainMenuTest::SetUp();
        // One sound manager at a time: the bank with the pages' effects.
        Sounds.reset();
        Sounds.reset(new NamedSoundBank(SoundDir, {"MUSIC/m_menu", "MUSIC/m_level", "SFX/BROWSE", "SFX/MENUOK",
                                                   "SFX/WORMHOP2", "SFX/MENUBAR", "SFX/GROOVY1"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        sound()->SetBGMVolume(0.5f);
        sound()->SetSFXVolume(0.5f);
        resetSettings();
        Game::SaveOptionData(KNOWN_OPTIONS);
    }

    void TearDown() override
    {
        SAFE_DELETE(GSManager::Instance());
        CSoundManager::SetPlayObserver(nullptr);
        resetSettings();
        isPausing = false;
        MainMenuTest::TearDown();
    }

    // The settings the pages change, as a first run has them.
    static void resetSettings()
    {
        touchpad_mode = 0;
        SetMotionSensor(0.0f);
        SetBannerMessageEnabled(true);
        g_bUnlimitHP = false;
        g_bMoveWormFreely = false;
        g_isSlideBarDragging = 0;
        platform::pdlClearCalls();
    }

    static CSoundManager* sound() { return CSoundManager::GetSingleton(); }

    // The main menu with its page, its first frames over.
    void inMainMenu()
    {
        enterMenu();
        frames(2);
    }

    // The pause menu over a level of the table, with its page.
    void inPauseMenu()
    {
        SAFE_DELETE(GSManager::Instance());
        // A main menu left behind lets go of the game's tuning.
        lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
        new LoggingManager(Script, {GSManager::GS_IGM_MENU});
        states().ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
        playLevel(0);
        addHero(true, 3);
        states().PushGameState(GSManager::GS_IGM_MENU);
        ASSERT_NE(g_gsIGMMenu, nullptr);
        ASSERT_FALSE(IsResourceError());
    }

    static CMenuStateMachine* owner()
    {
        return g_gsIGMMenu ? static_cast<CMenuStateMachine*>(g_gsIGMMenu) : g_gsMainMenu;
    }

    static CMenuState* top() { return owner() ? owner()->GetCurrentMenuState() : nullptr; }

    static std::string topName() { return top() ? top()->GetClassName() : "none"; }

    // The page pushed onto the owner's machine and entered.
    template <class Page> Page* open()
    {
        owner()->PushState(new Page());
        Played.clear();
        return static_cast<Page*>(top());
    }

    // A finger's release at the point, pressed the frame before.
    static void tapAt(int x, int y)
    {
        fingerAt(x, y);
        mouse().PressButton(0);
        frame();
        mouse().ReleaseButton(0);
        frame();
    }

    // The back button tapped; the page is left on the frames after.
    static void leave()
    {
        tapAt(30, 290);
        frame();
        frame();
    }

    // The knob pressed, moved by dx logic pixels over `steps` frames, and let
    // go of; each frame runs.
    static void drag(const ScrollBar& bar, int dx, int steps = 1)
    {
        int x = bar.KnobCenterX();
        const int y = bar.KnobCenterY();
        fingerAt(x, y);
        mouse().PressButton(0);
        frame();
        for (int i = 1; i <= steps; ++i) {
            fingerAt(x + dx * i / steps, y);
            frame();
        }
        mouse().ReleaseButton(0);
        frame();
    }

    // The option file's seven fields; empty without a whole file.
    std::vector<int> savedFields() const
    {
        const std::string bytes = Saves->read("option.sav");
        if (bytes.size() != 15)
            return {};
        std::vector<int> fields;
        for (int i = 0; i < 7; ++i) {
            const unsigned lo = static_cast<unsigned char>(bytes[1 + 2 * i]);
            const unsigned hi = static_cast<unsigned char>(bytes[2 + 2 * i]);
            fields.push_back(static_cast<vuz::s16>(lo | hi << 8));
        }
        return fields;
    }

    static std::vector<int> fieldsOf(const OPTION_DATA& o)
    {
        return {o.sfxVolume, o.bgmVolume,     o.touchpadMode,  o.language,
                o.motionSensor, o.reorientation, o.bannerMessages};
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    StateScript Script;
    std::vector<std::string> Played;
};

} // namespace test
