#pragma once

#include "ai/framework/CActor.h"

// A lab hazard, live or off. Live, it hurts the exposed part of every hero
// in its attack box: the lower half of one standing on the ground, the
// middle third of one hanging from a line, nothing of one in the air. The
// iron cage switches the level's volts; the setting outlives deactivation.
class CVolt : public CActor
{
public:
    static constexpr int CLASS_ID = 79;
    static constexpr int ANIM_LIVE = 0;
    static constexpr int ANIM_OFF = 1;

    CVolt();

    using CActor::Init;
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    bool Init() override;
    bool Release() override { return true; }

    void SetStimulateState(bool live);
    void TryToAttack();
};
