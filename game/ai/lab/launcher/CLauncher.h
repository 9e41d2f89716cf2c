#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/ILauncher.h"
#include "ai/lab/egg/AttachCloneList.h"

class CAttachActor;

// The lab's unseen ball launcher, built for CLASS_ID 85. The position
// triggers the level bands to it are its launch points and decide how it
// works: with two or eight it rains volleys of balls from a point picked at
// random toward its own position for a while, balls that fall after a moment
// and hurt the heroes they touch; with one it throws a single ball each time
// a stair switch re-arms it, a ball that hurts the egg cock (or the fly
// chicken) and that actor's projectiles. Its class sprite is the balls'.
class CLauncher : public CActor, public ILauncher
{
public:
    static constexpr int CLASS_ID = 85;
    static constexpr int MAX_POINTS = 8;

    enum Mode
    {
        MODE_RAIN_EIGHT = 0,
        MODE_RAIN_TWO = 1,
        MODE_SINGLE = 2,
    };

    static constexpr int ANIM_BALL = 0;
    // ms of rain after the launcher starts.
    static constexpr unsigned RAIN_TIME = 15000;
    static constexpr int MIN_VOLLEY = 1;
    static constexpr int MAX_VOLLEY = 5;
    // ms, at most, added to a volley's time.
    static constexpr int MAX_VOLLEY_PAUSE = 500;
    // ms after which a rain ball starts to fall.
    static constexpr unsigned FALL_DELAY = 500;
    // A single ball's damage, in units of ENEMY_MULTIPLE.
    static constexpr int SINGLE_DAMAGE = 20;

    // Tuning from "lab_params", read by the first launcher built: ms between
    // the balls of a volley, and the balls' speed in px/s.
    static unsigned INTERVAL_TIME;
    static float BALL_SPEED;

    CLauncher();
    ~CLauncher() override;

    // Only its balls are drawn.
    void Draw() override;
    // Also loads the ball template from the same record; false when either fails.
    bool Init(const short* record) override;
    void Reset() override;
    // Volleys and balls; the launcher's own machine never steps.
    void Update() override;
    // Collects its points and picks its mode.
    void Activate() override;
    // Only a trigger naming it starts it.
    bool CheckActivate(float cx, float cy) override;
    // Returns the balls that are done; leaves only once none is left.
    bool CheckInActivate(float cx, float cy) override;
    bool HasCollision() override { return false; }
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // In single mode with a launch point, one ball leaves at the next update.
    void ResetSingleLauncher() override;

    // The launcher that threw a ball; null for any other child.
    static CLauncher* OwnerOf(CAttachActor* ball);

    CAttachActor* BallTemplate() const { return m_balls.GetTemplate(); }

    AttachCloneList m_balls;
    int m_points[MAX_POINTS][2];
    // Position triggers banded to it, counted beyond the eight it keeps.
    int m_pointCount;
    int m_lastPoint;
    int m_mode;
    unsigned m_lifeTime;
    int m_ballsLeft;
    int m_volleyTime;
    bool m_bHasLaunchPoint;
    int m_launchX;
    int m_launchY;
    unsigned m_ballTime;

private:
    // A point other than the last volley's, its balls and its time.
    void PickVolley();
    void ThrowBall();
};
