#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// The bee's tuning, from "electbee_params", read by the first bee built; the
// values here hold until then. Offsets and distances in px (y down), speeds
// in px/s, accelerations in px/s^2, times in ms.
// TARGET_OFFSET_X/Y: the hover point beside and above the hero (X is also
// the half-width of the window straight above him that counts as ready);
// CHASE_SPEED: the speed a chase starts with; CHASE_ACC: its growth along
// the chase; FLYUP_SPEED_X/Y: the climb away after a dive; FLYUP_DISTANCE:
// how far from the hero the climb ends; READY_DISTANCE: the radius about the
// hover point that counts as arrived; RANGE_X/Y: how near a hero wakes it;
// WAIT_TIME, HURT_TIME: how long it hovers and flinches. ATTACK_SPEED,
// ATTACK_ACC, READY_SPEED and READY_ACC are read for the tables' sake; no
// flight uses them.
extern float ELECTBEE_TARGET_OFFSET_X;
extern float ELECTBEE_TARGET_OFFSET_Y;
extern float ELECTBEE_CHASE_SPEED;
extern float ELECTBEE_CHASE_ACC;
extern float ELECTBEE_FLYUP_SPEED_X;
extern float ELECTBEE_FLYUP_SPEED_Y;
extern float ELECTBEE_FLYUP_DISTANCE;
extern float ELECTBEE_READY_DISTANCE;
extern float ELECTBEE_RANGE_X;
extern float ELECTBEE_RANGE_Y;
extern float ELECTBEE_WAIT_TIME;
extern float ELECTBEE_HURT_TIME;
extern float ELECTBEE_ATTACK_SPEED;
extern float ELECTBEE_ATTACK_ACC;
extern float ELECTBEE_READY_SPEED;
extern float ELECTBEE_READY_ACC;

// The electric world's bee, built for CLASS_ID 122. It bobs in place until a
// hero comes within its range, then flies to a point above and beside him,
// stinging him when it touches him on the way, and hovers there. Every hit
// it takes throws eight sparks out of it; dead, it throws a last burst and
// leaves once its sparks have fallen out of sight, or after 1.5 s.
//
// It owns sixteen sparks from the attached-actor pool for its whole life:
// the level never sees them. It reads no record field of its own.
class CElectBee : public CActor
{
public:
    static constexpr int CLASS_ID = 122;
    enum Anim
    {
        ANIM_FLY = 0,
        ANIM_HURT = 2,
        ANIM_DIE = 3,
        // The sparks show one of 5, 6 and 7.
        ANIM_SPARK_FIRST = 5,
        ANIM_SPARK_LAST = 7,
    };
    static constexpr int SPARK_COUNT = 16;
    static constexpr int ELECTBEE_DROP_OBJECTS = 8;
    // Half the period of the idle bob, ms, and its speed, px/s.
    static constexpr unsigned ELECTBEE_FLAP_TIME = 300;
    static constexpr float ELECTBEE_FLAP_SPEED = 180.0f;
    // A burst scatters the sparks up to this far about the bee, px, ...
    static constexpr int SPARK_SCATTER = 50;
    // ... throws them outwards at this much on each axis, px/s, ...
    static constexpr int SPARK_MIN_SPEED = 100;
    static constexpr int SPARK_MAX_SPEED = 500;
    // ... and they fall at this, px/s^2, until this far below the camera
    // centre, px.
    static constexpr float SPARK_GRAVITY = 1500.0f;
    static constexpr int SPARK_CUT_OFF = 600;
    // A hit pushes it away from the attacker at this on each axis, px/s.
    static constexpr float KNOCK_BACK_SPEED = 50.0f;
    // Within this of the ready radius, straight above the hero, counts as ready, px.
    static constexpr float READY_BAND = 30.0f;
    // A dead bee leaves at the latest after this, ms.
    static constexpr unsigned DEATH_REMOVAL_TIME = 1500;
    static constexpr const char* DEATH_SOUND = "SFX/SPLOCH";

    CElectBee();
    ~CElectBee() override;

    // The bee of a state machine; a null or foreign machine stops with "false".
    static CElectBee* CastPointer(CStateMachine* machine);

    // Its sparks, then itself.
    void Draw() override;
    // The record and the sprite, then its sparks; false when the record or
    // the sprite fails.
    bool Init(const short* record) override;
    // The sprite, which must hold every animation the bee and its sparks play.
    bool LoadRes() override;
    // Its sparks, then itself.
    void Update() override;
    // Its sparks ready and unseen, its aim at the nearest hero, bobbing.
    void Activate() override;
    void InActivate() override;
    // Hit points from "ELECT_BEE" on every call; the tuning once per class.
    void RefreshLua() override;
    bool Init() override;
    // Its sparks back to the pool, each out of play first.
    bool Release() override;

    // The two world collision boxes overlap; touching edges do not.
    bool IsCollisionWithActor(CActor* actor);
    // The frame's attack taken off its hit points; true when there was one.
    bool CheckAttack();
    // Stings the hero it chases when it touches him while alive; true then.
    bool CheckAttackTarget();
    // True while no hero is within its range (it stays idle); otherwise the
    // nearest one becomes its target.
    bool CheckIdle();
    // Near enough to the hover point over its target to stop there.
    bool CheckReady();
    // Far enough from its target to end the climb.
    bool ArriveTop();
    // Throws the next eight sparks out of it.
    void DropObjects();
    // Sparks fallen far below the camera go out; true while one still shows.
    bool IsObjectsVisible();
    void ResetTime();
    // The mark is restarted when ms have passed since it; true then.
    bool CheckTimeOut(unsigned ms);
    // ms since the mark.
    unsigned TimeSinceMark() const;
    // Where it hovers over its target: beside him on its own side, above him.
    vuz::core::vector2df HoverPoint() const;
    // One chase step: towards the hover point, never down to it, at its speed.
    void SteerChase();
    // The state a hit this frame takes it to (Hurt, or Dead without hit
    // points left); null without a hit.
    CState* HitState();

    // The hero it chases; a main player of the level.
    CActor* m_pTarget;
    // Set while it approaches (Chase, Wait): a hit then goes back to the
    // approach, otherwise to the climb.
    bool m_bApproach;
    int m_nDropIndex;
    // Kept at (0, 0): the dive turns back once the bee is below it.
    vuz::core::vector2df m_vDivePoint;
    // Game clock, ms.
    unsigned m_nTimeMark;
    // From the pool; the bee gives them back in Release.
    CAttachActor* m_pSparks[SPARK_COUNT];
};
