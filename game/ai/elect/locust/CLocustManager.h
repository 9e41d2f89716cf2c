#pragma once

#include "ai/framework/CActor.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"

#include <vector>

class CAttachActor;
class CCubicRNSpline;

// The swarm's tuning, from "locust_params", read by the first swarm built;
// the values below hold until then.
struct LocustTuning
{
    int num = 30;
    float splineOffsetX = -900.0f;
    float splineOffsetY = 20.0f;
    float speedMin = 500.0f;
    float speedMax = 700.0f;
    float bumpSpeedMin = 700.0f;
    float bumpSpeedMax = 1000.0f;
    float bumpTimeMin = 1700.0f;
    float bumpTimeMax = 2400.0f;
    float floatYMin = 150.0f;
    float floatYMax = 350.0f;
    float splineLeft = 550.0f;
    float splineRight = 1450.0f;
    float splineWidth = 1700.0f;
    float splineTop = -300.0f;
    float splineBottom = 300.0f;
    float splineHeight = 600.0f;
    float splineRadius = 100.0f;
    float distance = 20.0f;
    float hurtTime = 200.0f;
    int hitsToDrop = 6;
};
extern LocustTuning LOCUST_TUNING;

// A boss made of a swarm: a ribbon of locusts flying along smooth paths,
// sweeping in a zig-zag, looping a circle, drifting as a cloud and forming
// its line again. Every locust hurts a hero it touches; a hit on any of them
// costs the swarm's common hit points, and each sixth of them lost moves it
// on in its cycle and, every second stage, makes it faster. While it drifts
// it drops a dive-bombing locust at the hero; every few hits a hit locust
// falls and splats. Beaten, it stays among death puffs, then ends the level.
//
// The manager itself is never drawn: its locusts, the bomber and the fallen
// ones are pooled actors, the hit burst a plain sprite. Nothing activates it
// by distance; whoever brings it into play activates it.
class CLocustManager : public CActor
{
public:
    static constexpr int CLASS_ID = 136;
    static constexpr const char* SPRITE = "data/2d/lv_elect/elect_boss01.bsprite";
    // Fewer flying locusts are never made; more are not made either, whatever
    // the table asks.
    static constexpr int MIN_LOCUSTS = 10;
    static constexpr int MAX_LOCUSTS = 100;
    static constexpr int FALLEN_SLOTS = 4;
    static constexpr float REDIRECTION_TIME = 1200.0f;
    static constexpr float DEAD_TIME = 2500.0f;
    static constexpr float BUMP_WAIT_TIME = 300.0f;
    static constexpr float BUMP_DROP_SPEED = 750.0f;
    static constexpr float BUMP_DROP_BRAKE = 2000.0f;
    // Below this downward speed the dropped bomber stops and hovers.
    static constexpr float BUMP_HOVER_SPEED = 60.0f;
    static constexpr float FALL_G = 2000.0f;
    // A fallen locust this far below the camera centre is gone.
    static constexpr float FALL_CUT_OFF = 700.0f;
    // The drift's box about the camera centre.
    static constexpr float FLOAT_CAMERA_RANGE = 600.0f;
    // Odd locusts fly this far below the path: a ribbon of two rows.
    static constexpr float RIBBON_OFFSET = 30.0f;
    enum Anim
    {
        ANIM_FLY = 0,
        ANIM_FLY_2 = 1,
        ANIM_CHARGE_A = 2,
        ANIM_CHARGE_A2 = 3,
        ANIM_CHARGE_B = 4,
        ANIM_CHARGE_B2 = 5,
        ANIM_BURST_CHARGED = 6,
        ANIM_BURST = 7,
        ANIM_FALL = 8,
        ANIM_FALL_2 = 9,
    };

    CLocustManager();
    ~CLocustManager() override;

    // The swarm of a state machine; a null or foreign machine stops with "false".
    static CLocustManager* CastPointer(CStateMachine* machine);

    // Its locusts, the bomber and the burst; never itself.
    void Draw() override;
    // The record, then the pooled locusts, the path and the burst, made in
    // any case; the record's result.
    bool Init(const short* record) override;
    // Its state, then its locusts, the fallen ones, the bomber and the burst.
    void Update() override;
    void Activate() override;
    void InActivate() override;
    // Its creator activates it.
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    // Hit points on every call; the tuning once per run.
    void RefreshLua() override;
    bool Init() override;
    // Every pooled actor back to the pool, the path and the burst deleted.
    bool Release() override;
    virtual void ResetActorState();

    // One stage more when the hit points fell to its threshold; true then.
    bool CheckStateChange();
    // The frame's first hit on a flying locust, once the hurt time passed;
    // true when it was taken.
    bool CheckAttack();
    // Each hero takes the attack of the first flying locust it touches.
    void TryToAttack();
    // The chain along its path; nothing once the path has ended.
    void MoveLocustsOnSpline();
    // The chain on; at the end of a sweep it turns and sweeps back.
    void MoveCurve();
    bool IsPathEnded() const;
    void SetSplineCurve();
    void SetSplineCircle();
    void SetSplineStretch();
    // The cloud's drift about the camera and inside the sweep area.
    void MoveFloat();
    void PlayDieEffect();

    void DropBumpLocust();
    void StartBump();
    void ExplodeBumpLocust();
    void StopBump();
    void UpdateBumpLocust();
    void DropDeadLocust(CAttachActor* source);
    void UpdateDeadLocusts();
    void UpdateExplodeAnim();

    int Stage2() const { return m_nStage / 2; }

    // Owned.
    CCubicRNSpline* m_pSpline;
    // The flying locusts (0 leads), then the fallen slots; pooled.
    vuz::core::array<CAttachActor*> m_locusts;
    CAttachActor* m_pBumpLocust;
    vuz::core::vector2df m_vCenter;
    int m_nLocustNum;
    float m_fStateTime;
    float m_fHurtTime;
    int m_nStage;
    int m_nHits;
    // px/s along the path, and the drift's scale.
    float m_fSpeed;
    float m_fLeadLength;
    // The sweep line's left end.
    vuz::core::vector2df m_vOrigin;
    float m_fFloatTime;
    float m_fBumpPeriod;
    float m_fBumpWait;
    int m_nBumpHP;
    // Owned.
    AnimObject2D* m_pExplosion;

private:
    // A new path from nodes (x, y) at the swarm's depth; the chain restarts on it.
    void CreatePath(const std::vector<vuz::core::vector2df>& nodes);
    // The five chain points, tail first.
    void AddChainNodes(std::vector<vuz::core::vector2df>& nodes) const;
    CAttachActor* Fallen(int i) const { return m_locusts[static_cast<vuz::u32>(m_nLocustNum + i)]; }
    void PrepareCompanion(CAttachActor* actor, int anim);
};
