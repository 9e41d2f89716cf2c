#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/ShapeProperties.h"

class CMessagePool;

// A gate of the fire world, CLASS_ID 42: a block of level ground that rests
// at its spawn height and hurts a hero its lower edge (the attack box)
// touches. A whipped gate control raises every gate in play while its wheel
// turns; once the wheel stops, or the control leaves play, the gates drop.
class CGate : public CActor
{
public:
    static constexpr int CLASS_ID = 42;

    enum Anim
    {
        ANIM_GATE = 0,
    };
    // The control's message: open.
    static constexpr int SUB_OPEN = 1;
    // The block is level ground; the strip on top of it, 10 px high and
    // 2 px in from each side, a surface of its own.
    static constexpr int BLOCK_CATEGORY = 16;
    static constexpr int TOP_CATEGORY = 64;
    static constexpr int TOP_DIRECTION = 10;
    static constexpr int TOP_STRIP_HEIGHT = 10;
    static constexpr int TOP_STRIP_INSET = 2;

    // Tuning from "gate_params": px/s and px.
    static int GATE_MOVE_UP_SPEED;
    static int GATE_MOVE_DOWN_SPEED;
    static int GATE_MOVE_HEIGHT;

    CGate();
    ~CGate() override;

    static CGate* CastPointer(CStateMachine* machine);

    using CActor::Init;
    // Opened, falling or held within its track, moved and hurting, then
    // the mailbox emptied.
    void Update() override;
    bool IsAutoAimingTarget(int) override { return false; }
    bool HasCollision() override { return true; }
    void Activate() override;
    // Its spawn box in view widened by 200 px left and right, 100 px up and
    // down; it leaves outside 300 px and 200 px.
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    void CreatePhysics(b2World* world) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // The attack box against main player i's box, strictly.
    bool IsCollisionWithHero(int i);
    // Every main player it touches is hurt.
    void HurtTouchedHeroes();
    // Resting at its spawn height or at most GATE_MOVE_HEIGHT above it.
    void KeepInTrack();

    CMessagePool* m_mailbox;
    ShapeProperties m_topShapeProperties;
    // The control that opened it last; not owned.
    CActor* m_control;
    float m_bottomY;
};
