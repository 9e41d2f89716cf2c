#pragma once

#include "ai/framework/CActor.h"
#include "ai/lab/egg/AttachCloneList.h"

class CAttachActor;

// A lab monkey living on one line of the level's line physics, a walkway.
// It throws bottles at the nearest hero, runs after him along its line when
// he gets far away (unhittable while it runs), and, hit, staggers, backs
// off to the line's end and runs away, leaping out of the level for good.
// Its bottles fall in an arc, break on the floor and hurt the first hero
// they meet.
class CBottleMonkey : public CActor
{
public:
    static constexpr int CLASS_ID = 93;

    enum Anim
    {
        ANIM_THROW = 3,
        ANIM_BOTTLE = 4,
        ANIM_HURT = 5,
        ANIM_RUN = 6,
    };

    // Where its last move along the line ran off the line.
    enum LineEnd
    {
        LINE_END_NONE = 0,
        LINE_END_LEFT = 1,
        LINE_END_RIGHT = 2,
    };

    // A bottle leaves this far below the monkey's position, at this speed,
    // and falls at this acceleration; its damage in units of ENEMY_MULTIPLE.
    static constexpr float BOTTLE_DROP = 50.0f;
    static constexpr float BOTTLE_V_X = 500.0f;
    static constexpr float BOTTLE_V_Y = 0.0f;
    static constexpr float BOTTLE_GRAVITY = 2200.0f;
    static constexpr int BOTTLE_DAMAGE = 5;

    // Tuning from "lab_params", read by the first monkey built: distances
    // in px, speeds in px/s, the throwing interval in ms.
    static float ATTACK_DISTANCE;
    static float PURSUE_DISTANCE;
    static float PURSUE_VELOCITY;
    static float HURT_BACK_VELOCITY;
    static float RUNAWAY_VELOCITY_X;
    static float RUNAWAY_VELOCITY_Y;
    static float THROW_INTERVAL_TIME;

    CBottleMonkey();
    ~CBottleMonkey() override;

    static CBottleMonkey* CastPointer(CStateMachine* machine);

    // Its bottles first.
    void Draw() override;
    // Also prepares the bottle template from the same record; false when either fails.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return true; }
    // Locked to its walkway, throwing.
    void Activate() override;
    // One running away never comes back; off its walkway.
    void InActivate() override;
    // Returns its broken bottles to the pool; out of play far beyond the view.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    void ThrowBottle();
    // Moves along its line by the horizontal speed over the frame; at the
    // line's end it stays and notes the end.
    void MoveAlongLine();
    // The nearest hero by x; null without one.
    CActor* NearestHero();
    void FaceTarget();

    CAttachActor* BottleTemplate() const { return m_bottles.GetTemplate(); }

    AttachCloneList m_bottles;
    int m_lineEnd;
    unsigned m_throwClock;
    CActor* m_target;
};
