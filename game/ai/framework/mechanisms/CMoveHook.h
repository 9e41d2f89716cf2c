#pragma once

#include "ai/framework/CActor.h"

class CMessagePool;

// Travel speed, px/s, and the height of the loop, px; read from the scripts.
extern float MOVEHOOK_MOVE_SPEED;
extern float MOVEHOOK_MOVE_RANGE_UP;
// Width of the loop, px. One value for every hook: each hook sets it from its
// record when it is made and when it starts, so the last one to start wins.
extern float MOVEHOOK_MOVE_RANGE_RIGHT;

// A hook that carries the escorted companion round an obstacle. It hangs
// where the level put it and offers itself to the companion touching it;
// once the companion answers it travels up, right, down and left back to its
// anchor and waits again.
class CMoveHook : public CActor
{
public:
    enum Phase
    {
        PHASE_WAIT = 0,
        PHASE_UP = 1,
        PHASE_RIGHT = 2,
        PHASE_DOWN = 3,
        PHASE_LEFT = 4,
    };
    // The sub of the offer the companion gets while it touches a waiting hook.
    static constexpr int OFFER_SUB = 1024;
    // The loop's width for a record whose RIGHT_END is 0, px.
    static constexpr float DEFAULT_RANGE_RIGHT = 400.0f;

    CMoveHook();
    ~CMoveHook() override;

    static CMoveHook* CastPointer(CStateMachine* machine);

    // The actor's update, then the mailbox emptied: an answer is acted on once.
    void Update() override;
    bool HasCollision() override { return true; }
    // At its spawn point, which becomes the anchor of the loop.
    void Activate() override;
    // Wherever the camera is, as soon as the level has a companion.
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float, float) override { return false; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // Strict overlap of the two actors' boxes; false without an actor.
    bool IsCollisionWithWoffel(CActor* companion);
    // Whether the hook has reached the corner of its phase; when it has, it
    // is put exactly on the corner, however far it went past.
    bool MoveToUp();
    bool MoveToRight();
    bool MoveToDown();
    bool MoveToLeft();

    // Owned.
    CMessagePool* m_mailbox;
    float m_anchorX;
    float m_anchorY;
    int m_phase;

private:
    void SetRangeRightFromRecord();
};
