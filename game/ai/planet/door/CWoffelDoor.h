#pragma once

#include "ai/framework/CActor.h"

// The exit of a planet level, built for CLASS_ID 94 with the companion's
// sprite. When its attack box meets the level's companion it tells it so
// (sub 1), plays its closing, and tells it when that has ended (sub 2); each
// once, until a restart opens it again.
class CWoffelDoor : public CActor
{
public:
    static constexpr int CLASS_ID = 94;
    static constexpr int ANIM_OPEN = 16;
    static constexpr int ANIM_CLOSE = 17;
    static constexpr int SUB_REACHED = 1;
    static constexpr int SUB_CLOSED = 2;

    CWoffelDoor();
    ~CWoffelDoor() override;

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }

    // Its attack box overlaps the companion's box (strictly); false without one.
    bool IsCollisionWithWoffel();

    bool m_bTriggered;
    bool m_bClosed;

private:
    void PostToWoffel(int sub);
};
