#pragma once

#include "ai/framework/CActor.h"

// A door that blocks the way like a solid piece of ground until a boss
// trigger opens it; it then drops out of the way and is gone for good.
class CBlueDoor : public CActor
{
public:
    // How far below its first position the falling door leaves play, px.
    static constexpr float OPEN_DROP = 500.0f;
    // Its fall, px/s^2.
    static constexpr float OPEN_FALL_ACCELERATION = 2000.0f;
    // The ground directions its box allows for either value of the record's
    // DOOR_DIRECTION: 0 and 1 when it is 1, else 3 and 4.
    static constexpr int DIRECTION_MASK_SET = 3;
    static constexpr int DIRECTION_MASK_CLEAR = 24;

    CBlueDoor();

    bool Init(const short* record) override;
    void Update() override;
    bool IsAutoAimingTarget(int) override { return false; }
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    void ActivateByTrigger() override;
    bool CheckInActivate(float cx, float cy) override;
    // A solid sensor box from the frame's collision box, owned by nobody, so
    // that everyone takes it for ground.
    void CreatePhysics(b2World* world) override;
    bool Init() override;
    bool Release() override { return true; }

    // The door's y when it was first activated; 0 until then.
    float m_startY;
    bool m_bOpening;
    bool m_bDoorDirection;
};
