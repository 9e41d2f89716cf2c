#pragma once

#include "ai/framework/CActor.h"

// The rock the princess stands on in the ending level, built for CLASS_ID
// 147. It waits (animation 3) until the credits have scrolled to their end,
// then plays its fall: 0, 1 ("SFX/DRIP2"), 2 the shaking ("SFX/DRIP3") and 4
// the splash into the water, each once. It never moves: the animations draw
// the fall. The princess and the hero's figure watch it through IsShaking,
// IsFalling and IsInWater.
class CRock : public CActor
{
public:
    static constexpr int CLASS_ID = 147;
    static constexpr int ANIM_WAIT = 3;
    static constexpr int ANIM_FALL_START = 0;
    static constexpr int ANIM_FALL = 1;
    static constexpr int ANIM_SHAKE = 2;
    static constexpr int ANIM_SPLASH = 4;

    CRock();
    ~CRock() override;

    // The rock of a state machine; any other machine stops the program.
    static CRock* CastPointer(CStateMachine* machine);

    // Drawn with the level-end texture settings (gRenderingLevelEndRock),
    // which hold only for its own drawing.
    void Draw() override;
    // Waiting again on every activation.
    void Activate() override;
    // Nothing to read: it only marks the class as read.
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // Animation 2 is shown.
    bool IsShaking() const;
    // Animation 2 has ended (until the next update starts the splash).
    bool IsFalling() const;
    // The splash has ended; true from then on.
    bool IsInWater() const;
    // The credits page of the running level has scrolled to its end; false
    // without a level or a page.
    static bool HasCreditsEnded();

private:
    bool EndedAnimation(int anim) const;
};
