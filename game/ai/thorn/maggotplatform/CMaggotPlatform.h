#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// The conveyor's tuning, from "maggot_platform_params", read by the first
// platform built; 0 until read. The INTERVALs (ms of the conveyor's clock)
// end the speed bands (LOW, MID) and start the run bands (LOW, MID, HIGH);
// SPEEDs are px/s leftwards; NORMAL and THORN the platforms of each kind in
// a run; DISTANCE_X (px) puts a reappearing platform right of its previous
// one; MAX_DISTANCE_Y (px) is the wave's height and ACCELERATE_Y (px/s^2)
// its pull; DEAD_ACCELERATE_Y (px/s^2) the fall of a dead platform.
extern int MAGGOT_PLATFORM_LOW_INTERVAL;
extern float MAGGOT_PLATFORM_LOW_SPEED;
extern int MAGGOT_PLATFORM_LOW_NORMAL;
extern int MAGGOT_PLATFORM_LOW_THORN;
extern int MAGGOT_PLATFORM_MID_INTERVAL;
extern float MAGGOT_PLATFORM_MID_SPEED;
extern int MAGGOT_PLATFORM_MID_NORMAL;
extern int MAGGOT_PLATFORM_MID_THORN;
extern int MAGGOT_PLATFORM_HIGH_INTERVAL;
extern float MAGGOT_PLATFORM_HIGH_SPEED;
extern int MAGGOT_PLATFORM_HIGH_NORMAL;
extern int MAGGOT_PLATFORM_HIGH_THORN;
extern float MAGGOT_PLATFORM_DISTANCE_X;
extern float MAGGOT_PLATFORM_MAX_DISTANCE_Y;
extern float MAGGOT_PLATFORM_ACCELERATE_Y;
extern float MAGGOT_PLATFORM_DEAD_ACCELERATE_Y;

// One link of the thorn world's endless conveyor, built for CLASS_ID 69.
// The level's platforms form a ring by record ID: each knows its previous
// platform, right of which it reappears once it has drifted out of view on
// the left, and its back platform, which keeps it sinking while high. A boss
// trigger brings each into play; from then on they drift left, faster as
// the conveyor's clock runs, typed normal or thorny in runs, while a wave
// of rising and sinking travels along the ring. The maggot's death kills
// them all: they fall out of the picture.
//
// Record fields: FLAGS bit 0, its facing (1 right); MAGGOT_PLATFORM_PREVIOUS
// and MAGGOT_PLATFORM_BACK, the ring's IDs; BANDED_TRIGGERS, the camera
// locks it switches on at its first entry and off once out of play.
class CMaggotPlatform : public CActor
{
public:
    static constexpr int CLASS_ID = 69;

    enum RecordField
    {
        RECORD_FLAGS = 4,
        RECORD_PREVIOUS = 26,
        RECORD_BACK = 27,
    };

    enum Anim
    {
        ANIM_NORMAL = 1,
        ANIM_THORN = 2,
    };

    CMaggotPlatform();
    ~CMaggotPlatform() override;

    // The platform of a state machine; a null or foreign machine stops with "false".
    static CMaggotPlatform* CastPointer(CStateMachine* machine);

    // The record, then Init(); the platform with the smallest spawn x so far
    // becomes the head. The framework's result.
    bool Init(const short* record) override;
    // Out of play with the conveyor's clock and runs back at zero.
    void Reset() override;
    // The head runs the conveyor's clock.
    void Update() override;
    bool HasCollision() override { return true; }
    // First entry at its spawn point, or a reappearance right of its
    // previous platform typed by the current run.
    void Activate() override;
    // Inactive and not re-armed, but its state and sprite keep running.
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // A sensor pentagon three box widths wide: ground that moves, or thorns.
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;
    // The tuning once per class; no hit points from Lua.
    void RefreshLua() override;
    // Still, one HP, not aimed at, out of play, its sprite running.
    bool Init() override;
    // The next level's ring finds its head anew.
    bool Release() override;
    virtual void ResetActorState();
    using CActor::Init;

    void ActivateCameraLock();
    void DestroyCameraLock();

    // Whether this is the head, which runs the clock and rises first.
    bool IsHead() const;
    // Typed by the run in progress, reloading the run counts at its end.
    void TakeNextKind();
    // Past the dead fall's margins around the camera.
    bool IsOutOfView() const;
    // The drift speed of the current speed band, px/s (negative: left).
    static float DriftSpeed();

    // The conveyor, shared by the level's platforms.
    static unsigned int m_interval;
    static float m_preActorX;
    static int m_headNodeId;
    static int m_normalNum;
    static int m_thornNum;

    UniqueTimer* m_pTimer;
    bool m_bWasActive;
    bool m_bRecycle;
    bool m_bPlaced;
    bool m_bThorn;
    int m_previousId;
    int m_backId;
    CMaggotPlatform* m_prePlatform;
    CMaggotPlatform* m_backPlatform;

private:
    // Both ring neighbours from the level's platforms.
    void FindRing();
};
