#pragma once

#include "ai/framework/CActor.h"

// The lab's lift: a cage that runs along a line of the level's line physics.
// It takes in the heroes who walk into it; once every living hero rides in
// it the volts go off and it sets off segment by segment, resting at each
// corner and jolting while it moves sideways. At the end of its line it lets
// the heroes out and the volts come on again, every frame from then on.
class CLabIronCage : public CActor
{
public:
    static constexpr int CLASS_ID = 78;
    // Its own tag's messages: the offer to step in, and the end of the ride.
    static constexpr int SUB_OFFER = 1024;
    static constexpr int SUB_LEAVE = 2048;
    // A hero's answer that he rides in it.
    static constexpr int SUB_RIDING = 1024;
    static constexpr int SEGMENT_SPEEDS = 15;
    static constexpr int SEGMENT_WAITS = 16;
    static constexpr int LAST_SEGMENT = SEGMENT_SPEEDS - 1;
    // px/s on segment 1, whatever the tuning.
    static const float SECOND_SEGMENT_SPEED;
    // The jolt while moving, px, flipping every JOLT_PERIOD ms.
    static const float JOLT;
    static constexpr unsigned JOLT_PERIOD = 150;

    CLabIronCage();
    ~CLabIronCage() override;

    using CActor::Init;
    void Reset() override;
    void Update() override;
    bool HasCollision() override { return false; }
    void Activate() override;
    void InActivate() override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }

    // Its world box and the hero's overlap strictly.
    bool CanEnterCage(CActor* hero);
    // Offers a ride to every hero who is not inside and touches it.
    void LockWithHero();
    // Every living hero rides in it; also when nobody lives.
    bool IsAllHeroLocked();
    // A hero waiting to come back is no longer counted inside.
    void UpdateLockState();
    // Every volt of the level on or off.
    void EnableAllVolt(bool on);
    // The next position along its line; false at the end of the line.
    bool GetNextPosition(vuz::core::position2df& pos);

    // One flag per main player: 1 while he rides in it.
    vuz::core::array<int> m_lockState;
    // ms since it reached its segment, or since the ride began.
    unsigned m_moveTime;
    float m_shakeOffsetY;
    int m_segment;
    float m_segmentSpeed[SEGMENT_SPEEDS];
    float m_segmentWait[SEGMENT_WAITS];

private:
    // The flags sized to the level's main players, the kept ones kept.
    void SizeLockState();
    // Returns whether the cage's rattle is due this frame.
    bool AdvanceTimer(unsigned dt);
    void Ride(unsigned dt);
    void Post(CActor* hero, int sub);
};

// Its tuning from "lab_params", read once per class.
extern float IRON_CAGE_MOVE_SPEED;
extern float IRON_CAGE_PAUSE_TIME;
extern float IRON_CAGE_EVENT_TIME;
