#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// The water monster of the bungee levels, CLASS_ID 52: a huge mouth at the
// water's surface that follows a hero sideways. From the second round on it
// stops now and then, rises and bites, and a bungee hero caught in the bite is
// bitten in two. The level's round counter chooses its state on activation.
class CWeirdMouth : public CActor
{
public:
    static constexpr int CLASS_ID = 52;

    enum Anim
    {
        ANIM_SWIM = 1,
        ANIM_BITE = 3,
    };
    // The bite's steps that cut a touching hero in two.
    static constexpr int BITE_FIRST_AFRAME = 3;
    static constexpr int BITE_LAST_AFRAME = 5;
    static constexpr const char* BITE_SOUND = "SFX/BONEBITE";

    // px/s.
    static constexpr float SLOW_SPEED = 150.0f;
    static constexpr float FAST_SPEED = 300.0f;
    // Within this many px sideways (truncated) it stands still.
    static constexpr int STAND_DISTANCE = 19;
    // ms of following before a bite; after a bite the count starts this far
    // below 0, so the next bite is a minute later.
    static constexpr int BITE_DELAY = 700;
    static constexpr int BITE_PAUSE = -60000;

    CWeirdMouth();
    ~CWeirdMouth() override;

    static CWeirdMouth* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool HasCollision() override { return false; }
    // Enters the state of the level's current round.
    void Activate() override;
    bool Init() override;
    bool Release() override { return true; }

    // An inactive target gives way to the first active main player.
    void CheckHero();
    // Their collision boxes in the world overlap (strictly).
    static bool IsTwoActorsTouched(CActor* a, CActor* b);

    // What the round states share. Entering: a target, and swimming towards
    // it; biters also renew an inactive target and start counting to a bite.
    void EnterRound(float speed, bool bites);
    // One frame of a round before the actor moves.
    void UpdateRound(float speed, bool bites);

    bool m_bBiting;
    // ms spent following since the last bite.
    int m_nFollowTimer;
    bool m_bBiteSoundPlayed;
    CActor* m_pTarget;
    UniqueTimer* m_pTimer;

private:
    unsigned FrameInterval() const;
    // Facing the target, and the velocity of following it at that speed.
    void FaceTarget();
    void SwimTowardsTarget(float speed);
    void Follow(float speed);
    void StartBite();
    void Bite(float speed);
};
