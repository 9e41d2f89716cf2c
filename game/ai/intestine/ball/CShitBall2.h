#pragma once

#include "ai/intestine/ball/CShitBallEmitter.h"

// The organ wheel emitter of the intestine world, built for CLASS_ID 91:
// every 4000 ms it lets one of its three wheels roll from where it stands.
// Wheels roll down the slopes (the attach actor's rolling response), fall
// at most 700 px/s, hurt the heroes they touch, are launched or lifted at
// fixed course points and swallowed at fixed heights. No wheel comes while
// the camera looks at the blocked area, and a lone hero who reaches the
// emitter switches it off.
class CShitBall2 : public CShitBallEmitter
{
public:
    static constexpr int CLASS_ID = 91;
    // ms between releases; a release needs more.
    static constexpr unsigned RELEASE_INTERVAL = 4000;
    static constexpr float BOUNCE_FACTOR = 0.1f;
    static constexpr float MAX_FALL_SPEED = 700.0f;
    // A lone hero this close (px, each axis, truncated) stops the emitter.
    static constexpr int HERO_NEAR = 49;

    // The course points, world px: the first launches a landed wheel off
    // the course, the second lifts it 100 px, the others only stop its fall.
    static const vuz::core::vector2df FLY_POS_1;
    static const vuz::core::vector2df FLY_POS_2;
    static const vuz::core::vector2df FLY_POS_3;
    static const vuz::core::vector2df FLY_POS_4;

    CShitBall2();

    // The release when due, then each wheel's upkeep, then the emitter's own.
    void Update() override;
    // Beyond three times the default box from the camera, or a lone hero at
    // the emitter.
    bool CheckInActivate(float cx, float cy) override;

    // The level's only main player is within HERO_NEAR of the emitter.
    bool IsHeroNear() const;
    // The camera centre lies strictly inside the area where no wheel starts.
    static bool IsReleaseBlocked();
    // The animation a wheel shows at that speed: 0 fastest .. 3 slowest.
    static int AnimForSpeed(float speed);

protected:
    CState* OwnState() override;

private:
    void UpdateWheel(CAttachActor* wheel);
    // At a course point: the landed wheel is thrown or lifted.
    static void FollowCourse(CAttachActor* wheel);
};
