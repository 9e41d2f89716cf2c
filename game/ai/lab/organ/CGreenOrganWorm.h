#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// The lab's green organ, built for CLASS_ID 60 (also the treasure box's
// late gift). It sits still, blinks while it wakes, then lunges a short way
// toward the nearest hero every few seconds and hurts heroes it touches. The
// first hit ends it: the hero's body attack kills it outright, anything else
// lets out three small worms once its death animation has played. It stays
// in play, updating and drawing its worms, until all three are gone.
class CGreenOrganWorm : public CActor
{
public:
    static constexpr int CLASS_ID = 60;
    static constexpr int WORM_COUNT = 3;
    // The hero's attack kind that kills it without worms.
    static constexpr int WORM_ATTACK_BODY = 3;

    enum Anim
    {
        ANIM_NORMAL = 0,
        ANIM_LUNGE = 1,
        ANIM_DEAD = 8,
    };

    // ms in Normal before a lunge; its first half is the blinking.
    static float GREENORGANWORM_WAITTIME;
    // px/s of the lunge.
    static float GREEN_ORGAN_ATTACK_VX;
    static float GREEN_ORGAN_ATTACK_VY;

    CGreenOrganWorm();
    ~CGreenOrganWorm() override;

    // The organ of a state machine; another actor's machine stops with "false".
    static CGreenOrganWorm* CastPointer(CStateMachine* machine);

    // Its worms first, behind it.
    void Draw() override;
    // The organ and each worm from the same record; false when one fails.
    bool Init(const short* record) override;
    void Reset() override;
    // The active worms, then itself.
    void Update() override;
    // No body: heroes are found by box overlap.
    bool HasCollision() override { return false; }
    void Activate() override;
    // Takes the finished worms out; stays while any is active, and is
    // removed for good once it let its worms out and all are gone.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // The boxes of the organ and of main player i overlap; touching edges do not.
    bool IsCollisionWithHero(int i);
    // Heroes touching it take a general attack, unless in their body attack.
    bool TryToAttack();
    // Dead when something hit it this frame.
    CState* CheckAttack();
    // The three worms out around it, falling.
    void ActiveWorms();

    float m_timer;
    CAttachActor* m_worms[WORM_COUNT];
    bool m_bBodyKill;
};
