#pragma once

#include "b2Compat.h"

class CAttachActor;
class CState;
class CStateMachine;

// What the small worms' states share. A small worm is a pooled attach actor
// that a green organ lets out: it falls, crawls toward the nearest hero,
// leaps at him from close by and hurts what it touches.
class CAttachWormStaticFunc
{
public:
    // Animations of the organ's sprite that the worms play.
    enum Anim
    {
        ANIM_FALL = 3,
        ANIM_CRAWL_START = 4,
        ANIM_CRAWL = 5,
        ANIM_CROUCH = 6,
        ANIM_LEAP = 7,
        ANIM_DEAD = 8,
    };
    // px/s^2 down, in every state.
    static constexpr float GRAVITY = 2200.0f;
    // px/s: the fastest a crawling worm falls.
    static constexpr float CRAWL_MAX_FALL = 1000.0f;
    // px along x from its target within which it leaps.
    static constexpr float LEAP_RANGE = 50.0f;
    // The ground boxes it stands on.
    static constexpr int GROUND_CATEGORY = 2;

    // The worm of a state machine; another kind of actor stops with "false".
    static CAttachActor* Worm(CStateMachine* machine);

    // Landed and not rising at the end of a fall or leap: aims at the
    // nearest hero and crawls.
    static CState* ChangeToMove(CStateMachine* machine);
    // Close enough along x to its target; never without one.
    static CState* ChangeToJump(CStateMachine* machine);
    // The only place a worm takes damage: dead at no hit points left.
    static CState* ChangeToDead(CStateMachine* machine);

    // Ground contact in every worm state: floors stop the fall, walls and
    // ceilings stop it dead; always handled, so the attach actor's own
    // ground reaction never runs.
    static bool CheckGround(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point);
};
