#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

class CDvdTower;

// The disk-tower stacks' tuning from "elect_elements_params", read by the
// first manager built: times in ms, ranges in px.
extern int JUMP_INTERVAL_TIME;
extern int SHOOT_TIMES_BEFORE_JUMP;
extern int JUMP_WAIT_STATE_TIME;
extern int SHOOT_WAIT_STATE_TIME;
extern float DVDTOWER_ACTIVE_RANGE_X;
extern float DVDTOWER_ACTIVE_RANGE_Y;

// The unseen driver of a disk-tower stack, built for CLASS_ID 121. It
// gathers the towers naming its ID, piles them on its position, turns them
// to the nearest hero and runs its cycle: wait, shoot a round (each tower
// in turn, bottom first), and, with a hero near, leap the towers one by one,
// top first, to a pile beside the stack. It leaves play once it has none.
//
// Record fields: SHOOT_INTERVAL_TIME, ms between shots; TARGET_POS_OFFSET,
// how far a leap goes along x (below 2 in size: the stack never leaps).
class CDvdTowerManager : public CActor
{
public:
    static constexpr int CLASS_ID = 121;
    static constexpr int RECORD_SHOOT_INTERVAL = 55;
    static constexpr int RECORD_TARGET_OFFSET = 56;
    static constexpr float DVDTOWER_WARNING_RANGE = 300.0f;
    enum State
    {
        STATE_SHOOT = 0,
        STATE_JUMP = 1,
        STATE_WAIT = 2,
    };

    CDvdTowerManager();

    // The two fields, then the framework's.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return true; }
    // Unseen; gathers, stacks and activates its towers.
    void Activate() override;
    // Its towers out of play and forgotten.
    void InActivate() override;
    bool CheckInActivate(float, float) override { return m_towers.empty(); }
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }

    int GetWaitStateTime() const;
    void UpdateStateTime();
    void UpdateFaceTo();
    // The tower at the jump index and those above it take each other's
    // place and HP one up; the top one takes the jump index's.
    void SwapDvd();
    // The tower leaves the stack; those above it drop one place.
    void UpdatePositionWhenDestory(CDvdTower* tower);

    // Index 0 at the bottom.
    vuz::core::array<CDvdTower*> m_towers;
    int m_nJumpIndex;
    float m_fShootInterval;
    float m_fJumpOffsetX;
    int m_nShootRounds;
    int m_nStateTime;
    int m_nShootIndex;
    int m_nState;
    int m_bAfterJump;
    float m_fTowerSpacing;

private:
    // Below the limit: the frame's time added; whether it is still below.
    bool StillBelow(int limit);
    void UpdateJump();
    void UpdateWait();
    void UpdateShoot();
};
