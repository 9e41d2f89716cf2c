#pragma once

// A menu page on the recording driver with the generated fonts and the menu
// sheets, the game's timer and fader in Root, and the touch screen of the
// input manager: each step is one frame of the page.

#include "game/states/DialogFixtures.h"

#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "states/CMenuStateMachine.h"
#include "states/menu/CMenuState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// Rows with ids from 100, all reading "PLAY", in a window of maxVisible rows
// from the first; chosen ids are recorded.
class TestPage : public CMenuState
{
public:
    TestPage(int items, int maxVisible, const char* name = "TestPage") : Name(name)
    {
        m_nMaxVisible = maxVisible;
        CreateItems(items);
        for (int i = 0; i < items; ++i) {
            m_pItems[i].id = 100 + i;
            m_pItems[i].text = L"PLAY";
        }
        ResetVisibleWindow();
    }

    const char* GetClassName() const override { return Name; }
    void DoAction(int id, int) override { Actions.push_back(id); }

    void hide(int i) { m_pItems[i].flags = 6; }

    std::vector<int> Actions;
    const char* Name;
};

class MenuPageTest : public DialogRecordingTest
{
protected:
    static constexpr const char* MENU2_SHEET = "data/2d/main_menu2.png";
    // Where the rows are laid out, and their gap.
    static constexpr int ITEM_X = 640;
    static constexpr int ITEM_Y = 150;
    static constexpr int GAP = 80;

    void SetUp() override
    {
        DialogRecordingTest::SetUp();
        Sheets.push_back(addTexture(MENU2_SHEET));
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        Root::GetSingleton()->m_fader = &Fader;
        g_isInterrupted = false;
    }

    void TearDown() override
    {
        Root::GetSingleton()->m_timer = nullptr;
        Root::GetSingleton()->m_fader = nullptr;
        Timer.reset();
        g_isInterrupted = false;
        g_isSlideBarDragging = 0;
        SCALE_BETWEEN_CHARS = 1.0f;
        DialogRecordingTest::TearDown();
    }

    // The page's rows drawn in a UI pass; they get their touch rectangles.
    std::vector<PaintedQuad> layOut(const CMenuState& page, AnimObject2D* highlight = nullptr)
    {
        return quadsOf([&] {
            GFX_StartUIRender();
            page.DrawAllMenuItems(ITEM_X, 40, ITEM_X, ITEM_Y, GAP, highlight, Font::ALIGN_CENTER);
            GFX_EndUIRender();
        });
    }

    // A finger on the middle of row i's rectangle.
    static void fingerOnRow(const CMenuState& page, int i)
    {
        const TMenuItem::Rect& r = page.m_pItems[i].hitRect;
        fingerAt(logicX((r.left + r.right) / 2), logicY((r.top + r.bottom) / 2));
    }

    // Above every row.
    static void fingerOutside() { fingerAt(200, 5); }

    // One frame of ms for the page.
    void step(CMenuState& page, unsigned ms = 20)
    {
        nextFrame();
        Timer->SetIntervalTime(ms);
        page.Update();
    }

    void steps(CMenuState& page, int count, unsigned ms = 20)
    {
        for (int i = 0; i < count; ++i)
            step(page, ms);
    }

    // A tap that goes down on the down row and comes up on the up row (-1
    // for outside every row), each in its own frame.
    void tap(CMenuState& page, int down, int up)
    {
        down >= 0 ? fingerOnRow(page, down) : fingerOutside();
        mouse().PressButton(0);
        step(page);
        up >= 0 ? fingerOnRow(page, up) : fingerOutside();
        mouse().ReleaseButton(0);
        step(page);
    }

    std::unique_ptr<UniqueTimer> Timer;
    FadeInOut Fader;
};

} // namespace test
