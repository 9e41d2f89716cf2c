#pragma once

#include "ai/framework/ISpaceRacer.h"
#include "ai/space/objects/CSpaceObject.h"

class CFlyWorm;
class CMessagePool;

// The rival bird racing the heroes down the tube (CLASS_ID 22): it sweeps
// back and forth around the tube with a speed model of its own, swerves or
// speeds up when the objects ahead tell it so, bumps a rocket it touches
// aside, and stamps the game time at which it reaches the finish. It is
// projected into every hero's view.
class CSpaceMindRook : public CSpaceObject, public ISpaceRacer
{
public:
    static constexpr int CLASS_ID = 22;
    static constexpr int VIEW_COUNT = 2;
    // 3 pi / 4.
    static constexpr float START_ANGLE = 2.3561945f;
    // The angle stays within these: -pi/12 and 13 pi/12.
    static constexpr float LOW_LIMIT = -0.2617994f;
    static constexpr float HIGH_LIMIT = 3.403392f;
    // Per frame, not per second: pi/320.
    static constexpr float DRIFT_STEP = 0.009817477f;
    // The jump of a swerve round a rock: pi/20.
    static constexpr float SWERVE_STEP = 0.15707964f;
    // Per frame of a bump: pi/64.
    static constexpr float BUMP_STEP = 0.049087387f;
    // Within this angle of hero 0 the rival shows its near pose: pi/6.
    static constexpr float NEAR_ANGLE = 0.5235988f;
    // Farther ahead of a hero than this (10000 pi) it is not drawn there.
    static constexpr float MAX_VIEW_DEPTH = 31415.928f;
    static constexpr float HIDDEN_AHEAD_SCALE = -0.001f;
    // Track units apart within which a touching rocket is bumped.
    static constexpr int BUMP_REACH = 99;

    static constexpr int ANIM_FAR = 0;
    static constexpr int ANIM_NEAR = 1;
    static constexpr int ANIM_BUMP = 2;
    // Frames of the bump: both pushed up to this one, then only the hero.
    static constexpr int BUMP_BOTH_LAST_FRAME = 2;
    static constexpr int BUMP_HERO_LAST_FRAME = 3;
    static constexpr int BUMP_QUIET_FRAME = 4;

    CSpaceMindRook();
    ~CSpaceMindRook() override;

    static CSpaceMindRook* CastPointer(CStateMachine* machine);
    // The rival of the level playing now; null when it has none.
    static CSpaceMindRook* OfCurrentLevel();

    void Draw() override;
    void Reset() override;
    void Update() override;
    void Activate() override;
    void InActivate() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool Init() override;
    bool Release() override;
    using CSpaceObject::Init;
    float GetRaceDistance() const override { return m_trackDistance; }
    bool HasArrivedAtFinish() const override { return m_arriveTime != 0; }

    void Response() override { m_bCollided = false; }
    // Never recycled as a track object.
    bool ResetIfPassed(int, float, float, int) override { return false; }
    void CalculatePosAndScale() override;
    void StartAnimation() override { SetAnimation(ANIM_FAR, -1, true); }
    using CSpaceObject::IsCollideWithHero;
    // The rocket of that hero touches the rival now; false for no such hero.
    virtual bool IsCollideWithHero(int hero);

    // The step times the difficulty's distance factor (none at the hardest).
    void AddDistance(float step);
    // Starts a bump with the target rocket.
    void ResetCollideState();
    // Facing and pose against a rocket's angle, as while flying normally.
    void FaceHero(const CFlyWorm* hero);
    // The angle moved by a step, kept within the limits.
    static float Clamped(float angle);

    float m_acceleration;
    // Track units per second; forward is negative.
    float m_speed;
    // Game time in ms at which it reached the finish; 0 until then.
    unsigned m_arriveTime;
    // Its angle drifts downward; otherwise upward.
    bool m_bAngleDown;
    // During a bump the hero is pushed downward; otherwise upward.
    bool m_bPushHeroDown;
    // The current bump is with an invincible rocket.
    bool m_bShieldBump;
    // Position (x, y, 0) and scale per hero view.
    float m_viewPos[VIEW_COUNT][3];
    float m_viewScale[VIEW_COUNT];
    CMessagePool* m_pMsgPool;
    // The rocket last bumped.
    CFlyWorm* m_target;

private:
    void ReadMessages();
    // Back on the start line, not moving, as a new race finds it.
    void ResetRace();
};
