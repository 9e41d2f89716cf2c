#pragma once

// The information page and the pages it opens, inside the real main menu:
// the help pictures are textures the driver hands out by name, the sounds
// played are recorded, and the phone library's calls are cleared.

#include "game/states/MainMenuFixture.h"

#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "pdl.h"
#include "states/menu/MSHelpMenu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test {

class InfoPagesTest : public MainMenuTest
{
protected:
    // The information page's rows.
    static constexpr int HELP_ROW = 0;
    static constexpr int LINK_ROW = 1;
    static constexpr int CREDITS_ROW = 2;

    void SetUp() override
    {
        MainMenuTest::SetUp();
        addSheet("data/2d/new_loading_b.png", 1024);
        // One sound manager at a time: the menu's bank goes first.
        Sounds.reset();
        Sounds.reset(new NamedSoundBank(SoundDir, {"MUSIC/m_menu", "SFX/BROWSE", "SFX/MENUOK", "SFX/WORMHOP2",
                                                   "SFX/OHYEAH1"}));
        // The new bank's script state holds the tuning again.
        lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        platform::pdlClearCalls();
        Game::m_achieveJustGot = ACHIEVEMENT();
        Game::m_achieveDelayedShow = ACHIEVEMENT();
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        platform::pdlClearCalls();
        MainMenuTest::TearDown();
    }

    // The help pictures the driver has, by page; a page left out has none.
    void addHelpPictures(int missingPage = -1)
    {
        for (int page = 0; page < MSHelpMenu::PAGE_COUNT; ++page)
            if (page != missingPage)
                addSheet(MSHelpMenu::k_TUTORAL_NAME[page], 512);
    }

    // The main menu, then its information page.
    void openInfoPage()
    {
        enterMenu();
        drawFrame();
        tap(ON_INFO);
        ASSERT_EQ(pageName(), "MSInfoMenu");
        frames(2);
    }

    // The information page's row chosen, and the page it opens.
    void openFromInfoPage(int row)
    {
        openInfoPage();
        chooseRow(row);
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    // The menu sprite's frames among the quads, in drawing order.
    std::vector<int> menuFrames(const std::vector<PaintedQuad>& quads, std::initializer_list<int> candidates) const
    {
        std::vector<int> frames;
        for (const PaintedQuad& quad : withTexture(quads, MENU_SHEET)) {
            const int frame = menuFrameOf(quad, candidates);
            if (frame >= 0)
                frames.push_back(frame);
        }
        return frames;
    }

    std::vector<std::string> Played;
};

} // namespace test
