#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "states/GameState.h"

class AnimObject2D;

// The screen after a won level: the groovy picture for five seconds and,
// after the last main level, the complete picture; then the next level, or
// the ending once the game is finished. A next level that the level menu does
// not list starts at once, without a frame of the summary.
class GSSummary : public GameState
{
public:
    enum SUMMARY_SUB_STATE {
        SUMMARY_JAR_FALLING = 0, // never entered
        SUMMARY_JAR_LANDED = 1,  // never entered
        SUMMARY_GROOVY = 2,
        SUMMARY_COMPLETE = 3,
        SUMMARY_LEAVE = 4,
    };

    GSSummary();
    ~GSSummary() override;

    // May leave the summary before returning: nothing of it may be touched
    // after the manager called this.
    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // Leaving (4) changes the game state, which ends this summary.
    void SwitchSubState(SUMMARY_SUB_STATE state);
    // The first player's results as text; the game never shows it.
    void DrawResult() const;

    SUMMARY_SUB_STATE GetSubState() const { return m_subState; }
    bool IsGameFinished() const { return m_bGameFinished; }

    // Owned; null when not made.
    AnimObject2D* m_GroovyAnim;
    AnimObject2D* m_completeAnim;
    AnimObject2D* m_ContinueText;
    AnimObject2D* m_wormjar;

private:
    void UpdateGroovy(float ms);
    void UpdateComplete(float ms);
    void UpdateJar(float ms);
    // The level to go to when the summary ends, or the main menu.
    void Leave();
    void DeleteSprites();

    bool m_bGameFinished;
    SUMMARY_SUB_STATE m_subState;
    SUMMARY_SUB_STATE m_drawnSubState;
    // ms left of the complete picture.
    float m_completeTimer;
    // Shown with the jar only; nothing fills them.
    vuz::core::array<AnimObject2D*> m_sprites;
    vuz::core::stringw m_text;
};
