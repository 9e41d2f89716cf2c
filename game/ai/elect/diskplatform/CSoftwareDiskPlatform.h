#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IMovingPlatform.h"

// A floating disk of the electric world that rides along a line of the line
// physics, built for CLASS_ID 115. Its record gives it nothing: loading one
// from a level record fails, so levels cannot hold it. Its mode and speeds
// are its members' values (0 after construction).
//
// Modes: 0 a trigger starts it and it shuttles between the line's ends; 1 a
// hero standing on it for 400 ms starts it, and it comes back and stops at
// its start end; 2 after 200 ms of standing it goes, and at the line's end
// it is back at its spawn point, stopped.
class CSoftwareDiskPlatform : public CActor, public IMovingPlatform
{
public:
    static constexpr int CLASS_ID = 115;
    enum Mode
    {
        MODE_SHUTTLE = 0,
        MODE_RETURN = 1,
        MODE_JUMP_BACK = 2,
    };
    static constexpr int RETURN_STAND_TIME = 400;
    static constexpr int JUMP_BACK_STAND_TIME = 200;
    // How far below a hero's box it still counts him standing, px.
    static constexpr int STAND_REACH = 20;
    static constexpr int TOP_STRIP = 20;

    CSoftwareDiskPlatform();

    // Reads nothing, loads nothing: false.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return true; }
    // Still, on the nearest line.
    void Activate() override;
    // Off the line physics.
    void InActivate() override;
    // Mode 0 starts moving.
    void ActivateByTrigger() override;
    // Mode 0 stays; the others only when at rest in their start direction.
    bool CheckInActivate(float cx, float cy) override;
    // A narrowing lower half and a strip above the middle, both sensors.
    void CreatePhysics(b2World* world) override;
    bool Init() override;
    bool Release() override { return true; }

    vuz::core::vector2df GetFrameMovement() const override { return m_step; }

    // The hero stands on it: his box moved STAND_REACH down overlaps its
    // box, his centre lies within half its width, and he is not rising.
    bool IsCollisionWithWorm(CActor* hero);
    void UpdateStateTime();
    // The point the frame's speed takes it to along its line; false at the
    // line's end (mode 0 then turns round).
    bool GetNextPosition(vuz::core::position2df& pos);

    int m_nStandTime;
    float m_fSpeed;
    float m_fStartSpeed;
    vuz::core::vector2df m_step;
    unsigned m_nMode;
    bool m_bMoving;
    ShapeProperties m_topShapeProperties;

private:
    void CountStanding();
    void Ride();
};
