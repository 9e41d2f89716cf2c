#pragma once

#include "ai/intestine/ball/CShitBallEmitter.h"

// The gold ball emitter of the intestine world, built for CLASS_ID 87: every
// 2400 ms it drops one of its three balls from where it stands. A ball
// bounces along the ground in high hops (the attach actor's ball bounce),
// hurts the heroes it touches and hides once left of x 100.
class CShitBall1 : public CShitBallEmitter
{
public:
    static constexpr int CLASS_ID = 87;
    // Animation 0 is the squash a bounce waits for, 1 the flight.
    static constexpr int ANIM_SQUASH = 0;
    static constexpr int ANIM_FLY = 1;
    // ms between releases; a release needs more.
    static constexpr unsigned RELEASE_INTERVAL = 2400;
    static constexpr float BOUNCE_FACTOR = 0.25f;
    // Balls left of this world x are gone.
    static constexpr float VANISH_X = 100.0f;

    CShitBall1();

    // The release when due, then each ball's upkeep, then the emitter's own.
    void Update() override;
    // Beyond five widths or six heights of the default box from the camera.
    bool CheckInActivate(float cx, float cy) override;

protected:
    CState* OwnState() override;

private:
    void UpdateBall(CAttachActor* ball);
};
