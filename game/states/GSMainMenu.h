#pragma once

#include "states/CMenuStateMachine.h"
#include "states/GameState.h"

class AnimObject2D;

// The main menu: a game state that is also the machine of its menu pages.
class GSMainMenu : public GameState, public CMenuStateMachine
{
public:
    GSMainMenu();
    ~GSMainMenu() override;

    void Enter() override {}
    // Also exits and deletes every page.
    void Exit() override;
    // The current page's update and drawing.
    void Update() override;
    void Draw() const override;

    // The menu's backdrop, in the caller's UI pass: the background, with
    // withHint the hint overlay, and the bottom-left figure. Sprites not
    // loaded are left out.
    void DrawBackGround(bool withHint);

    // The menu pages' layout (states/menu/MenuLayout.h) from Lua: once per
    // run, again only while g_bForceRefreshLua is set.
    static void RefreshLua();

    // Owned.
    AnimObject2D* m_pBackground;
    AnimObject2D* m_pHintIconA;
    AnimObject2D* m_pBottomLeftFigure;
};

// The main menu while it exists.
extern GSMainMenu* g_gsMainMenu;
