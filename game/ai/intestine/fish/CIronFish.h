#pragma once

#include "ai/framework/CActor.h"

// The iron fish of the intestine world, built for CLASS_ID 86: it hangs
// where the level places it, playing its hovering loop, and hurts every
// visible hero who touches it. The first hit of any kind destroys it, with
// the death effect and a sound, and gives no kill score. It has no body:
// heroes are found by box overlap. Its record holds only the fields every
// actor reads, and it keeps no members of its own: a trace follows its
// state, m_bRemoved and m_hp.
class CIronFish : public CActor
{
public:
    static constexpr int CLASS_ID = 86;
    static constexpr int ANIM_FLOAT = 0;

    CIronFish();
    ~CIronFish() override;

    // The fish of a state machine; another actor's machine stops with "false".
    static CIronFish* CastPointer(CStateMachine* machine);

    // Floating from its spawn point, with full hit points.
    void Activate() override;
    using CActor::Init;
    // Hit points from "actor_maxhp" IRONFISH; the sprite plays.
    bool Init() override;
    bool Release() override;

    // A visible hero whose world box overlaps the fish's (strictly).
    bool IsCollisionWithHero(CActor* hero);
    // Every main player it touches takes a general attack at his own damage.
    void HurtTouchedHeroes();
    // The death effect and sound, then out of play for good, unscored.
    void Destroy();
};
