#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// What the intestine world's two unseen emitters share: three pooled attach
// actors of the emitter's own sprite, reused in turn, each released back to
// the emitter's position with a death puff where it was; their bodies and
// their hiding; the touch that hurts heroes; and the activation test on a
// scaled box around the camera. The emitter itself is hidden while active,
// has no body and stays where it was placed.
//
// Trace-worthy members: m_timer (ms since the last release), m_nextBall (the
// actor released next, 0..2) and each actor's position, speed, visibility
// and animation.
class CShitBallEmitter : public CActor
{
public:
    static constexpr int BALL_COUNT = 3;

    ~CShitBallEmitter() override;

    // Attach actors 0..2 (active and visible ones), then the emitter.
    void Draw() override;
    // The emitter's sprite, then three attach actors from the pool with the
    // same sprite, the default shape, no weapon aiming at them, the
    // emitter's ground reaction and one hit point. False when any sprite
    // cannot be loaded (the level then leaves the emitter out).
    bool LoadRes() override;
    bool HasCollision() override { return false; }
    // The attach actors in play, hidden and idle; the emitter hidden in its
    // own state.
    void Activate() override;
    void InActivate() override;
    // The spawn box against the camera's area scaled by the emitter's
    // factors, armed as the framework's test is.
    bool CheckActivate(float cx, float cy) override;
    using CActor::Init;
    // Playing, one hit point, the timer and the next actor at 0.
    bool Init() override;
    // The attach actors back to the pool.
    bool Release() override;

    // With true: each attach actor gets its body, is activated with the
    // emitter's bounce factor, hidden and still, in the pooled actors'
    // initial state. With false: deactivated and without body.
    void ActivateBallsActors(bool on);
    // The world collision boxes overlap strictly.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);

    CAttachActor* m_balls[BALL_COUNT];
    unsigned int m_timer;
    int m_nextBall;

protected:
    // The scale of the default activation box: left and right, top, bottom.
    struct ActivateFactors
    {
        float x;
        float top;
        float bottom;
    };

    CShitBallEmitter(int classId, int groundKind, float bounce, ActivateFactors factors);

    // The emitter's own state, entered on activation.
    virtual CState* OwnState() = 0;

    // The attach actor due next is put back at the emitter, seen, playing
    // and landing on ground, at that speed and acceleration, after a death
    // puff where it was; m_nextBall wraps before and advances after.
    CAttachActor* ReleaseBall(const vuz::core::vector2df& v, const vuz::core::vector2df& a);
    // Hidden and stopped; its body and motion stay.
    static void HideBall(CAttachActor* ball);
    // Every main player the actor touches takes a shit-ball attack.
    void HurtTouchedHeroes(CAttachActor* ball);
    static void PlayDeathPuff(float x, float y);
    // The level's only main player, or null with none or several.
    static CActor* SoleHero();

private:
    int m_groundKind;
    float m_bounce;
    ActivateFactors m_factors;
};
