#pragma once

#include "ai/framework/CActor.h"

// The colony's tuning, from "bugColony_params", read by the first colony
// built. BUG_AMOUNT and BUG_LENGTH are read for the table's sake; nothing
// uses them. BUG_IDLETIME: ms the colony idles.
extern int BUG_AMOUNT;
extern int BUG_LENGTH;
extern int BUG_IDLETIME;

// A swarm's keeper whose bugs would live in the callback sprite pool. It is
// dormant: no CLASS_ID builds it, and its update runs nothing, so its states
// never run. Building one queues the bug sprite and grows the pool by a
// hundred objects, every time.
class CBugColony : public CActor
{
public:
    static constexpr const char* BUG_SPRITE = "data/2d/lv05/cell.bsprite";

    CBugColony();
    ~CBugColony() override;

    static CBugColony* CastPointer(CStateMachine* machine);

    void Draw() override {}
    // Reads nothing.
    bool Init(const short*) override { return true; }
    bool LoadRes() override { return true; }
    void Update() override {}
    void CheckCollision(b2Shape*, const b2ContactPoint*) override {}
    bool HasCollision() override { return true; }
    void Activate() override {}
    void RefreshLua() override;
    bool Init() override;
    // Gives its bugs back to the pool.
    bool Release() override;

    bool IsIdleEnd() const { return m_idleTime <= 0; }
    void ResetIdleTime() { m_idleTime = BUG_IDLETIME; }
    void UpdateIdleTime();
    // No bug of its own in the pool stands inside the camera; true when it
    // owns none.
    bool IsAllBugOutOfScreen();

    // ms left in the idle state.
    int m_idleTime;
};
