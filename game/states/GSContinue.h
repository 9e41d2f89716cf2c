#pragma once

#include "core/rect.h"
#include "core/vuzArray.h"
#include "states/GameState.h"

class AnimObject2D;

// The continue screen, entered when a level is lost with every hero out of
// lives: the hero stands between a no and a yes button. Yes sends him
// running off to the right into the level again, no walks him off to the
// left and back to the main menu. It waits for a choice as long as it takes.
class GSContinue : public GameState
{
public:
    static constexpr int BUTTON_NO = 0;
    static constexpr int BUTTON_YES = 1;
    static constexpr int MAX_BUTTONS = 2;

    // The hero's animations in "data/2d/qel_all.bsprite".
    static constexpr int HERO_RUN_RIGHT_ANIM = 1;
    static constexpr int HERO_STAND_ANIM = 4;
    static constexpr int HERO_WALK_LEFT_ANIM = 102;

    GSContinue();
    ~GSContinue() override;

    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // Loads the sprites and lays out the buttons; 0 after a sprite that
    // could not be loaded, 1 otherwise.
    int Init();
    void Release();

    // The button under a point of the design screen; -1 for none.
    int ButtonAt(float x, float y) const;
    // Whether button i shows its highlighted picture.
    bool ShowsSelected(int i) const;

    // Owned.
    AnimObject2D* m_pButtonSprite;
    AnimObject2D* m_pHero;
    // Loaded with the screen, never drawn.
    vuz::core::array<AnimObject2D*> m_sprites;

    int m_buttonCount;
    int m_buttonX[MAX_BUTTONS];
    int m_buttonY;
    vuz::core::rect<float> m_buttonRect[MAX_BUTTONS];
    int m_selected;
    // -1 idle, 0 while a finger is down on a button, from 2 the frames
    // since a button was chosen.
    int m_touchCounter;
    // A finger went down since the screen came: one held from the level
    // behind neither selects nor chooses.
    bool m_freshTouch;

private:
    // Walks or runs the hero off the screen; true once the state has changed.
    bool MoveHero(float ms);
    // Returns false when the release chose nothing and the frame ends.
    bool UpdateTouch();
    void Choose(int button);
    void NextIdleAnimation();
};
