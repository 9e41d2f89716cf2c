#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;
class CDvdTowerManager;

// The disk towers' tuning from "elect_elements_params", read by the first
// tower built: the disk's speed (px/s), an unused jump factor and how high
// a jump rises above the higher of its ends (px, key "JUMP_HEIGHT").
extern float DISK_FLY_V_X;
extern float JUMP_VELOCITY_PARAM;
extern float JUMP_ABOVE_OFFSET;

// One piece of a disk-tower stack of the electric levels, built for
// CLASS_ID 117. Only its manager brings it into play, stacks it, turns it
// and asks it to jump or shoot. A jump flies a parabola peaking above its
// higher end and stops on the target when its time is up; a shot request
// launches the tower's disk at once. Heroes aim at it and stand on it; its
// second shape hurts; it takes no hits.
//
// Record field: ATTACH_ACTOR_ID, the ID of its manager.
class CDvdTower : public CActor
{
public:
    static constexpr int CLASS_ID = 117;
    enum Anim
    {
        ANIM_JUMP = 0,
        ANIM_STAND = 2,
    };
    static constexpr int ANIM_DISK_FLY = 1;
    // The disk's fall, px/s^2.
    static constexpr int DISK_G = 300;
    // Its body's box: from the collision box's top-left corner moved by
    // (30, 25) towards its facing, this wide and high.
    static constexpr int BODY_SHIFT_X = 30;
    static constexpr int BODY_SHIFT_Y = 25;
    static constexpr int BODY_WIDTH = 80;
    static constexpr int BODY_HEIGHT = 60;
    // The disk's hit on a hero and how far it flies before it is gone, px.
    static constexpr int DISK_ATTACK_KIND = 2;
    static constexpr float DISK_REACH = 1200.0f;

    CDvdTower();
    ~CDvdTower() override;

    // The tower, then its disk.
    void Draw() override;
    // The record and the sprite, the manager's ID, and a disk from the pool
    // loaded from the same record; false when either fails.
    bool Init(const short* record) override;
    // Its clock, its jump's end, its shot request, then its disk.
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Only its manager activates it.
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    // Two sensor boxes on a bullet body: one to stand on, one that hurts.
    void CreatePhysics(b2World* world) override;
    // Its HP from "DVD_TOWER" every time; the class's tuning once.
    void RefreshLua() override;
    bool Init() override;
    // The disk back to the pool.
    bool Release() override;

    // A jump to the target: see the class comment. With no rise or no fall
    // (gravity or JUMP_HEIGHT not positive) it stands there at once.
    void Jump(const vuz::core::vector2df& target);
    // Where it will stand: the jump's target while jumping, else where it is.
    vuz::core::vector2df GetTargetPos();
    // The disk launched from (x, y) the way the tower faces.
    void ShootDisk(float x, float y);
    void UpdateStateTime();
    // The corners of its body's boxes, relative to it.
    void BodyCorners(b2Vec2 corners[4]);

    CAttachActor* m_pDisk;
    // ms since its last jump started.
    int m_nStateTime;
    int m_nManagerId;
    ShapeProperties m_diskShapeProperties;
    CDvdTowerManager* m_pManager;
    bool m_bShoot;
    float m_fShootTime;
    bool m_bJumping;
    // s.
    float m_fJumpTime;
    vuz::core::vector2df m_jumpTarget;

private:
    void Land();
    void UpdateDisk();
    void PutDiskAway();
};
