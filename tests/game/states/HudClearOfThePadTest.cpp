// The HUD of every kind of level of the generated table (a platform level
// with a submarine to ride, the falling shaft, a race and a bungee round),
// drawn as full as it gets: two-digit lives, the gun's thousand rounds or the
// plasma, the submarine's countdown, the race's counters at their 99, the
// hint button. In each of the six languages none of its pixels lies under a
// control of the on-screen pad that the level shows: neither within the
// control's touch circle, where the pad's layout puts it, nor on what the pad
// paints in either stick scheme; and nothing else of it under its own hint
// button. A picture of each kind's HUD over its pad stays in the tests'
// output folder: hud_pad_<level>.png.

#include "states/GSLevel.h"

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/ISubmarine.h"
#include "ai/hero/CWormBase.h"
#include "common/input/IPhonePad.h"
#include "common/input/PadLayout.h"
#include "common/input/TouchPad.h"
#include "common/text/LangMgr.h"
#include "states/ActorFactory.h"
#include "states/UInterface.h"

#include "ProjectLevelRoad.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hud_clear_of_the_pad {

const int WIDTH = 480;
const int HEIGHT = 320;

// A kind of level: the first level of the table of that type, holding the
// class when one is given.
struct Kind
{
    const char* name;
    int type;
    int holding;
};

const Kind KINDS[] = {
    {"a platform level with a submarine", LEVEL_TYPE_NORMAL, ActorFactory::CLASS_SUBMARINE},
    {"the falling shaft", LEVEL_TYPE_FALLING, 0},
    {"a race", LEVEL_TYPE_SPACE_RACE, 0},
    {"a bungee round", LEVEL_TYPE_BUNGEE, 0},
};

struct Control
{
    const char* name;
    float x, y, radius;
};

// The controls the pad shows in its mode, in the landscape screen's pixels.
std::vector<Control> ControlsShown(int mode)
{
    std::vector<Control> shown;
    if (IPhonePad::ShowsStick(mode))
        shown.push_back({"the stick", PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y, PadLayout::STICK_RADIUS});
    if (IPhonePad::ShowsActionButtons(mode))
        shown.push_back({"the action buttons", PadLayout::ACTION_CENTRE_X, PadLayout::ACTION_CENTRE_Y,
                         PadLayout::ACTION_RADIUS});
    if (IPhonePad::ShowsPause(mode))
        shown.push_back({"pause", PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y, PadLayout::PAUSE_RADIUS});
    return shown;
}

// A submarine whose oxygen is full.
class FullSubmarine : public ISubmarine
{
public:
    explicit FullSubmarine(float ms) : m_ms(ms) {}
    float GetOxygenTimeLeft() const override { return m_ms; }

private:
    float m_ms;
};

class HudClearOfThePad : public test::GeneratedLevels
{
protected:
    // A test stopped inside its loops leaves the next one English and the
    // fixed stick, as it found them.
    void TearDown() override
    {
        LangMgr::SetLangId(LangMgr::LANG_EN);
        touchpad_mode = 0;
        test::GeneratedLevels::TearDown();
    }

    // The landscape screen's pixels that draw() paints the same over red and
    // over green: its own, whatever lies behind.
    std::vector<bool> paintedBy(const std::function<void()>& draw)
    {
        const std::vector<test::Pixel> overRed = drawnOver(1, 0, 0, draw);
        const std::vector<test::Pixel> overGreen = drawnOver(0, 1, 0, draw);
        std::vector<bool> painted(WIDTH * HEIGHT, false);
        // The window is the portrait screen turned: a window pixel (column,
        // row from the bottom) shows the landscape point (479 - row, 319 - column).
        for (int row = 0; row < WIDTH; ++row)
            for (int column = 0; column < HEIGHT; ++column) {
                const test::Pixel a = overRed[static_cast<size_t>(row * HEIGHT + column)];
                const test::Pixel b = overGreen[static_cast<size_t>(row * HEIGHT + column)];
                painted[static_cast<size_t>((HEIGHT - 1 - column) * WIDTH + (WIDTH - 1 - row))] =
                    a.r == b.r && a.g == b.g && a.b == b.b;
            }
        return painted;
    }

    std::vector<test::Pixel> drawnOver(float r, float g, float b, const std::function<void()>& draw)
    {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        std::vector<test::Pixel> window(static_cast<size_t>(WIDTH * HEIGHT));
        glReadPixels(0, 0, HEIGHT, WIDTH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        return window;
    }

    // The HUD with its hint button, or without it.
    void drawHud(bool withHint)
    {
        UInterface::SetHintTextId(withHint ? 1 : -1);
        Gfx->StartUIRender();
        for (unsigned i = 0; i < Level->m_huds.size(); ++i)
            Level->m_huds[i]->Draw();
        Gfx->EndUIRender();
        UInterface::SetHintTextId(-1);
    }

    void drawHintButton()
    {
        Gfx->StartUIRender();
        Level->m_huds[0]->DrawHintText(nullptr);
        Gfx->EndUIRender();
    }

    // The pad as the level paints it.
    void drawPad()
    {
        Gfx->Start2DRender(0.0f, 0.0f);
        Gfx->mUIMode = true;
        Level->m_pad->Draw();
        Gfx->mUIMode = false;
        Gfx->End2DRender();
    }

    // The HUD as full as it gets: the widest numbers the level shows, and
    // every group that blinks on.
    void fillTheHud(bool plasma)
    {
        UInterface* hud = Level->m_huds[0];
        if (CWormBase* hero = dynamic_cast<CWormBase*>(Level->m_mainPlayers[0])) {
            hero->m_lives = 99;
            hero->m_hp = hero->GetMaxHP();
            hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 1000;
            hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = plasma ? 99 : 0;
        }
        if (hud->m_spaceHud) {
            hud->m_spaceHud->m_bonusCount[0] = CSpaceHUDObject::MAX_COUNT;
            hud->m_spaceHud->m_shieldCount[0] = CSpaceHUDObject::MAX_COUNT;
        }
        hud->Update(static_cast<float>(test::GENERATED_LEVEL_FRAME_MS));
        hud->m_bHpHidden = false;
        hud->m_bAmmoHidden = false;
        for (bool& hidden : hud->m_bSubmarineHidden)
            hidden = false;
    }

    // Where the HUD's pixels lie under the shown controls, the pad's paint
    // or its hint button, one line per control: empty when nowhere.
    std::string coveredHud(const std::vector<bool>& hud, const std::vector<bool>& pad, const std::vector<bool>& hint,
                           int mode)
    {
        std::vector<Control> controls = ControlsShown(mode);
        controls.push_back({"what the pad paints", 0.0f, 0.0f, 0.0f});
        controls.push_back({"the hint button", 0.0f, 0.0f, -1.0f});
        std::ostringstream found;
        for (const Control& c : controls) {
            int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    const size_t i = static_cast<size_t>(y * WIDTH + x);
                    if (!hud[i])
                        continue;
                    const float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
                    const bool under =
                        c.radius > 0.0f ? dx * dx + dy * dy < c.radius * c.radius : (c.radius < 0.0f ? hint : pad)[i];
                    if (!under)
                        continue;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            if (right >= 0)
                found << "\n    HUD pixels from (" << left << ", " << top << ") to (" << right << ", " << bottom
                      << ") under " << c.name;
        }
        return found.str();
    }
};

TEST_F(HudClearOfThePad, EveryHudElementOfEveryLevelKindLiesClearOfThePadsControlsInEveryLanguage)
{
    const contentgen::LevelRoad& road = test::projectRoad();
    std::string covered;
    for (const Kind& kind : KINDS) {
        int index = -1;
        for (size_t i = 0; i < road.Levels.size() && index < 0; ++i)
            if (road.Levels[i].Type == kind.type && (!kind.holding || road.Contents[i].ClassIds.count(kind.holding)))
                index = static_cast<int>(i);
        ASSERT_GE(index, 0) << "no level is " << kind.name;
        const std::string where = std::string(kind.name) + " (" + road.Levels[static_cast<size_t>(index)].Name + ")";
        SCOPED_TRACE(where);
        SAFE_DELETE(Level);
        ASSERT_TRUE(playPastTheTutorial(index));
        ASSERT_EQ(Game::m_curLevelType, kind.type);
        ASSERT_GE(Level->m_huds.size(), 1u);
        ASSERT_GE(Level->m_mainPlayers.size(), 1u);
        FullSubmarine submarine(99000.0f);
        if (kind.holding == ActorFactory::CLASS_SUBMARINE)
            Level->m_huds[0]->StartSubmaringTickDisplay(&submarine);

        const int mode = Level->m_pad->GetButtonMode();
        std::vector<bool> pad(WIDTH * HEIGHT, false);
        for (int scheme : {0, 1}) {
            touchpad_mode = scheme;
            const std::vector<bool> painted = paintedBy([this] { drawPad(); });
            std::transform(pad.begin(), pad.end(), painted.begin(), pad.begin(), std::logical_or<bool>());
        }
        touchpad_mode = 0;
        const std::vector<bool> hint = paintedBy([this] { drawHintButton(); });
        ASSERT_GT(std::count(hint.begin(), hint.end(), true), 100) << "the hint button is drawn";
        for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
            LangMgr::SetLangId(language);
            ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_MENU,
                                               LangMgr::MENU_STRING_COUNT));
            for (bool plasma : {false, true}) {
                fillTheHud(plasma);
                const std::vector<bool> hud = paintedBy([this] { drawHud(false); });
                ASSERT_GT(std::count(hud.begin(), hud.end(), true), 500) << "the HUD is drawn";
                std::string found = coveredHud(hud, pad, hint, mode);
                found += coveredHud(hint, pad, std::vector<bool>(hint.size(), false), mode);
                if (!found.empty())
                    covered += "\n  " + where + " in language " + std::to_string(language) +
                               (plasma ? " with plasma" : "") + ":" + found;
            }
        }
        // One picture of each kind's HUD over its pad, in the last language.
        clearScreen();
        drawHud(true);
        drawPad();
        test::keepWindowPicture(std::string("hud_pad_") + road.Levels[static_cast<size_t>(index)].Name + ".png");
        Level->m_huds[0]->EndSubmarineTickDisplay(&submarine);
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);
    EXPECT_TRUE(covered.empty()) << covered;
}

} // namespace hud_clear_of_the_pad
