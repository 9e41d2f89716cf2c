#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IHeroHolder.h"
#include "core/position2d.h"

// The muscle cat's tuning, from "hercules_params"; each key is a global of
// its own name, 0 until the first cat reads it. Speeds px/s, distances px.
// Walking speed at the original difficulty (and any outside 0..2), then at
// easy, normal and hard.
extern float HERCULES_PATROL_SPEED;
extern float HERCULES_PATROL_SPEED_EASY;
extern float HERCULES_PATROL_SPEED_NORMAL;
extern float HERCULES_PATROL_SPEED_HARD;
// How far it walks to either side of its spawn x.
extern float HERCULES_PATROL_RANGE;
// How long a block lasts after the last hit, ms.
extern float HERCULES_DEFENCE_TIME;
// Its gravity, px/s^2 (y down).
extern float HERCULES_G;
// Where it holds a hero: in front of it, and added to its y.
extern float HERCULES_PUNCH_OFFSET_X;
extern float HERCULES_PUNCH_OFFSET_Y;

// The muscle cat of the underwater levels, CLASS_ID 33. It walks to and fro
// about its spawn point and grabs a hero who touches it, holds him in front
// of itself while it winds up, punches him away and walks on. A whip or gun
// hit makes it block for a while; one plasma shot takes it out of play at
// once, without a death animation.
class CHercules : public CActor, public IHeroHolder
{
public:
    static constexpr int CLASS_ID = 33;

    enum Anim
    {
        ANIM_BLOCK = 0,
        ANIM_WALK = 1,
        ANIM_GRAB = 3,
        ANIM_PUNCH = 4,
    };
    // What it posts a hero (sub of its own tag).
    static constexpr int SUB_GRAB_OFFER = 1024;
    static constexpr int SUB_PUNCH = 2048;
    static constexpr int SUB_RELEASE = 4096;
    // The hero's answer that makes him the held one.
    static constexpr int SUB_HERO_TAKES_OFFER = 1024;
    // Below this speed, px/s, it has been stopped and turns.
    static constexpr float STOPPED_SPEED = 0.001f;

    static constexpr const char* BLOCK_SOUND = "SFX/PYOONG";
    static constexpr const char* WIND_UP_SOUND = "SFX/BIGMON2";
    static constexpr const char* PUNCH_SOUND = "SFX/BONK8";

    // Margins added to the camera's view outside which it leaves play, px.
    static constexpr float INACTIVATE_BOX_MOD_LEFT = -400.0f;
    static constexpr float INACTIVATE_BOX_MOD_TOP = -120.0f;
    static constexpr float INACTIVATE_BOX_MOD_RIGHT = 400.0f;
    static constexpr float INACTIVATE_BOX_MOD_BOTTOM = 120.0f;

    CHercules();
    ~CHercules() override;

    // The cat of a state machine; another actor's machine stops with "false".
    static CHercules* CastPointer(CStateMachine* machine);
    // The walking speed of the game's difficulty.
    static float GetPatrolSpeed();

    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
    void RefreshLua() override;
    // Falls with its gravity from the first state on.
    void Activate() override;
    // Out of play once removed, or once its box is outside the widened view.
    bool CheckInActivate(float cx, float cy) override;
    bool HasCollision() override { return true; }
    // Only the plasma gun aims at it.
    bool IsAutoAimingTarget(int weaponKind) override;
    // Pushed out of level geometry: a floor stops its fall, anything else
    // stops it and pushes it along the normal.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // A hero's acceptance of its offer makes him the held hero.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool GetHoldPoint(vuz::core::vector2df& point) const override;

    // Where the held hero is kept: in front of the cat by its facing.
    vuz::core::position2df GetPunchPoint() const;
    // A grab offered to every main player whose box overlaps the cat's,
    // while it holds nobody.
    void CheckAndTryToAttack();
    // Turns when stopped or past either end of its beat, then walks on.
    void Walk();
    // Walking at the patrol speed in its facing.
    void WalkOn();
    // The punch at the held hero, unless he is dead; forgotten either way.
    void Punch();
    // The held hero let go without damage; nothing when it holds nobody.
    void ReleaseHero();
    // The frame's interval, ms.
    static float FrameInterval();

    // ms left in the block.
    float m_defenceTime;

private:
    void Post(CActor* hero, int sub, int value);
};
