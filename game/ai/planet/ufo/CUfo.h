#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IHeroHolder.h"

class CMessagePool;

// The UFO's tuning, from "ufo_params", read by the first UFO built: speeds
// in px/s, the acceleration in px/s^2, offsets and heights in px.
extern float UFO_PURSUE_SPEED;
extern float UFO_PURSUE_OFFSET_Y;
extern float UFO_PURSUE_ACCE_SPEED;
extern float UFO_RISE_SPEED;
extern float UFO_FALLDOWN_SPEED;
extern float UFO_RISE_HEIGHT;

// The flying saucer of the planet levels, built for CLASS_ID 99. It chases
// one main player ever faster until it is over him, holds him in its beam
// for three plays of the beam, lets him go hurt, climbs away above him and
// chases again. Any hit bursts it and it drops out of the picture.
//
// The hero reads its hold flag (IsAttackFlagSet): while it holds someone it
// cannot catch another.
class CUfo : public CActor, public IHeroHolder
{
public:
    static constexpr int CLASS_ID = 99;

    enum Anim
    {
        ANIM_BEAM = 0,
        ANIM_FLY_A = 2,
        ANIM_FLY_B = 3,
        ANIM_BURST = 4,
        ANIM_FALL = 5,
    };

    // To the target: the beam offer (0) and the release (damage).
    static constexpr int SUB_OFFER = 1024;
    static constexpr int SUB_RELEASE = 2048;
    // From a hero: he is held, or another UFO holds him.
    static constexpr int SUB_HERO_HELD = 1024;
    static constexpr int SUB_HERO_TAKEN = 2048;
    static constexpr int BEAM_PLAYS = 3;
    // A falling wreck is gone once it reaches this world height.
    static constexpr float REMOVE_Y = 900.0f;

    CUfo();
    ~CUfo() override;

    // The UFO of a state machine; another actor's machine stops with "false".
    static CUfo* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    // False without its sprite, so that the level leaves it out.
    bool LoadRes() override;
    bool Release() override;
    void RefreshLua() override;
    void Reset() override;
    // The machine's step, then the mailbox emptied.
    void Update() override;
    // Picks its target among the main players; none in a level without them.
    void Activate() override;
    // A falling wreck stays until it is removed; else out of a fixed box
    // around the camera, 100 px wider than the framework's on each side.
    bool CheckInActivate(float cx, float cy) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool IsAttackFlagSet() const override { return m_bHoldHero; }

    // The world collision boxes overlap strictly.
    bool IsCollisionWithActor(CActor* actor);
    // Offers the beam to a target it touches, unless he pressed a seesaw
    // down; true when it did.
    bool IsAttackHero();
    // Another main player, when there is one, becomes the target.
    void SetAnotherHero();
    // The target let go with the damage of the UFO's beam.
    void ReleaseHero();
    // The frame's time added to the sonar time.
    void UpdateStateTime();
    // A hero's message with a sub of the mask is in the mailbox.
    bool HasHeroMessage(int mask);
    // Animation 2 or 3, by the parity of a random draw, once.
    void PlayFlyAnimation();
    CActor* Target() const { return m_boundActor; }

    int m_targetIndex;
    bool m_bHoldHero;
    float m_pursueSpeed;
    float m_sonarTime;
    CMessagePool* m_pMsgPool;

private:
    // Standing on a seesaw he has pressed down, the target is safe.
    bool IsTargetOnPressedSeesaw();
};
