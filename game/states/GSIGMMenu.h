#pragma once

#include "states/CMenuStateMachine.h"
#include "states/GameState.h"

class AnimObject2D;

// The pause menu, pushed over a running level; also the machine of its
// menu pages. The level under it is not updated, and the pages draw it
// themselves, dimmed.
class GSIGMMenu : public GameState, public CMenuStateMachine
{
public:
    static constexpr const char* HINT_SPRITE_FILE = "data/2d/main_menu2.bsprite";
    static constexpr const char* ITEM_SPRITE_FILE = "data/2d/menu_resource.bsprite";
    // Black at half opacity, over the whole screen.
    static constexpr unsigned DIM_COLOR = 0x80000000;

    GSIGMMenu();
    ~GSIGMMenu() override;

    // The layout, the sprites, the pause page; every sound paused.
    void Enter() override;
    // Deletes the sprites, exits and deletes every page, resumes the sounds.
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // Creates the four sprites in order; false at the first that fails (the
    // ones made stay for Exit).
    bool LoadBackGround();
    // Dims the whole design screen; in the caller's UI pass.
    void DrawBackGround() const;
    // The current level, then its dimming in a UI pass left open for the
    // page's own drawing.
    void DrawLevelDimmed() const;

    // Owned. The hint icons are advanced but drawn by no page; the pause
    // page paints the second item sprite behind its rows, the settings page
    // the first.
    AnimObject2D* m_pHintIconA;
    AnimObject2D* m_pHintIconB;
    AnimObject2D* m_pItemSpriteA;
    AnimObject2D* m_pItemSpriteB;

private:
    void DeleteSprites();
};

// The pause menu while it exists.
extern GSIGMMenu* g_gsIGMMenu;
