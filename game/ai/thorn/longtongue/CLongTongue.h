#pragma once

#include "ai/framework/CActor.h"

class CState;

// The long tongue's tuning, from "longtongue_params", read by the first
// tongue refreshed: the reach (px, along x and along y) within which a hero
// keeps it out of the ground and within which it attacks, and its time
// underground after a hit (ms). Its read also sets the hero's bounce
// (LongTongueTuning.h). 0 until read.
extern int LONGTONGUE_INOUT_GROUND;
extern int LONGTONGUE_ATTACK_RANGE;
extern int LONGTONGUE_HURT_DELAY;

// A long tongue of the thorn levels, built for CLASS_ID 63: it lashes its
// tongue at the heroes, and a hero it touches is knocked away from it. Kind
// 0 hides in the ground, pops out for a hero near it, attacks him close,
// hops when he is a little farther and burrows when nobody is near; a hit
// sends it underground for a while. Kind 1 stands and attacks, turning after
// each lash; only plasma aims at it and only plasma removes it.
//
// Record fields: the standard ones, LONG_TONGUE_TYPE (21) its kind.
class CLongTongue : public CActor
{
public:
    static constexpr int CLASS_ID = 63;
    // px/s^2: its hops fall back under it.
    static constexpr float GRAVITY = 2200.0f;
    static constexpr int RECORD_LONG_TONGUE_TYPE = 21;
    static constexpr int KIND_IN_OUT = 0;
    static constexpr int KIND_FLIP = 1;

    enum Anim
    {
        ANIM_EMERGE = 0,
        ANIM_HOP = 1,
        ANIM_WIND_UP = 2,
        ANIM_TONGUE_OUT = 3,
        ANIM_TONGUE_BACK = 4,
        ANIM_BURROW = 5,
    };

    CLongTongue();

    // Kind and aim from the record, then the framework's record and sprite.
    bool Init(const short* record) override;
    // The current state first, then the push out of level geometry.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // The framework's activation, home taken, the kind's first state.
    void Activate() override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }

    // Back to its home, through SetPosition (kept spelled so).
    void ResetPositon();
    // Facing right is `flag` when the hero nearest in x lies to its left,
    // its negation otherwise.
    void SetFace2NearestHero(bool flag);
    // The world collision boxes overlap strictly.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);
    // Out of the ground at home: visible, playing, on the ground.
    void PopOut();

    int m_type;
    bool m_bOnGround;
    int m_hurtDelay;
    int m_homeX;
    int m_homeY;
};
