#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// A window in the lab's wall that opens and shuts in a loop and, each time
// it opens, lets out a flying eye that darts at the nearest hero. All the
// windows of a level share one pool of five eyes, so no more than five fly
// at once. A breakable window falls to the whip, shots bounce off it; an
// unbreakable one is never aimed at and ignores every hit. An eye belongs
// to the window its owner pointer names and is free while that is null.
class CEyeWindow : public CActor
{
public:
    static constexpr int CLASS_ID = 77;
    static constexpr int EYE_COUNT = 5;
    static constexpr const char* EYE_SPRITE = "data/2d/lv05/eyeball.bsprite";
    // The record's EYE_WINDOW_TYPE.
    static constexpr int RECORD_EYE_WINDOW_TYPE = 37;

    enum Type
    {
        TYPE_BREAKABLE = 0,
        TYPE_UNBREAKABLE = 1,
    };

    enum Anim
    {
        ANIM_EYE = 0,
        ANIM_OPEN = 1,
        ANIM_SHUT = 2,
        ANIM_BREAK = 3,
    };

    // Tuning from "lab_params", read by the first window built: an eye's
    // burst speeds in px/s, its rest and its burst in ms.
    static float EYEBALL_V_X;
    static float EYEBALL_V_Y;
    static float EYEBALL_WAIT_TIME;
    static float EYEBALL_FLY_TIME;

    // The shared pool; its slots are filled by the windows' Init.
    static CAttachActor* m_flyEyes[EYE_COUNT];

    CEyeWindow();

    // Its own eyes are drawn after it.
    void Draw() override;
    // Also fills the empty slots of the eye pool; false when an eye's
    // sprite cannot be loaded.
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    bool HasCollision() override { return false; }
    void Activate() override;
    // A smashed window never comes back.
    void InActivate() override;
    // Returns its eyes that left the camera area; stays while one flies.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    // The eyes stay in the shared pool.
    bool Release() override { return true; }

    // The first eye of the pool without a window; null when all are out.
    static CAttachActor* GetFlyEye();
    // Forgets the pool: its eyes went with the pool of attach actors.
    static void ResetFlyEyePool();

    bool Owns(const CAttachActor* eye) const;

    int m_windowType;

private:
    void ReleaseEye();
};
