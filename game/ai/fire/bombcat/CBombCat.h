#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

class CAttachActor;

// A cat of the fire world, CLASS_ID 51, that pops up at its spawn point once
// a hero comes near, throws a bomb and ducks away, to come back and throw
// again after a while. Where the bomb lands it calls down a bombardment:
// heavy sinkers drop one after the other from the top of the picture in six
// sweeps across it, right to left first, then back. A falling sinker hurts
// the heroes it touches; a landed one vanishes and shakes the camera. The
// bomb and the sinkers are pooled actors the cat owns and drives. The cat
// itself never moves and cannot be hurt.
class CBombCat : public CActor
{
public:
    static constexpr int CLASS_ID = 51;

    enum Anim
    {
        ANIM_CAT = 0,
        ANIM_SINKER = 1,
        ANIM_BOMB = 2,
    };
    // The step of the cat's animation that lets go of the bomb.
    static constexpr int THROW_AFRAME = 8;
    // A sweep starts from a camera edge this many times per bombardment.
    static constexpr int SWEEPS = 6;
    // px: how near main player 0 must be to the spawn point to wake the cat.
    static constexpr float WAKE_DISTANCE = 200.0f;
    // The bomb's and the sinkers' gravity, px/s^2.
    static constexpr float DROP_GRAVITY = 2200.0f;

    // Tuning from "bomb_cat_params": counts, ms, px and px/s (y down).
    static int FALL_SINKER_NUMBER;
    static int SINKER_INTERVAL_TIME;
    static float SINKER_OFFSET;
    static int CAT_THROW_INTERVAL_TIME;
    static float BOMB_INIT_OFFSET_X;
    static float BOMB_INIT_OFFSET_Y;
    static float BOMB_INIT_VELOCITY_X;
    static float BOMB_INIT_VELOCITY_Y;

    CBombCat();
    ~CBombCat() override;

    // The bomb, the sinkers, then the cat.
    void Draw() override;
    // The cat, its bomb and FALL_SINKER_NUMBER sinkers from the record; false
    // when one of them cannot be loaded or the sprite lacks the throw, the
    // sinker or the bomb.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    // Only with main player 0 within WAKE_DISTANCE of the spawn point.
    bool CheckActivate(float cx, float cy) override;
    // Not before the bombardment since the activation or the last landing
    // has made all its drops.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    // The bomb and the sinkers go back to the pool.
    bool Release() override;

    // The bomb landed: a bombardment starts from the camera's right edge.
    void SetBombed();

    // Sinkers per sweep: those the cat holds.
    int SinkersPerSweep() const;
    // Drops a whole bombardment makes.
    int DropsPerBombardment() const;

    static CBombCat* CastPointer(CStateMachine* machine);

    // ms since the cat last ducked away.
    int m_nThrowTimer;
    bool m_bBombed;
    // ms since the last drop.
    int m_nSinkerTimer;
    // The camera edge the current sweep starts from, px.
    unsigned int m_nSweepStart;
    int m_nSinkersDropped;
    // -1 sweeps to the left, +1 to the right.
    int m_nSweepDir;
    // From the pool; the pool owns them.
    CAttachActor* m_pBomb;
    vuz::core::array<CAttachActor*> m_sinkers;

private:
    CBombCat(const CBombCat&) = delete;
    CBombCat& operator=(const CBombCat&) = delete;

    void Throw();
    void Appear();
    void DropSinker();
    void ShakeForLandedSinkers();
    // Into play and into the physics world unless it is in play already.
    static void PutInPlay(CAttachActor* child);
    static void TakeOutOfPlay(CAttachActor* child);
    // A child of the cat's record with its body, armed against the ground.
    bool InitChild(CAttachActor* child, const short* record);
    // A camera edge as the sweep keeps it: whole pixels, saturated to the
    // unsigned range (none left of 0).
    static unsigned int SweepEdge(float x);
};
