#pragma once

#include "ai/framework/CActor.h"

// A switch linked by its record to a moving stair, which a hit starts, or to
// a ball launcher, which a lash of the whip re-arms. Linked to anything
// else, or to nothing, it ignores every hit. Once active it stays active.
class CStairSwitch : public CActor
{
public:
    enum Mode
    {
        MODE_NONE = -1,
        MODE_STAIR = 0,
        MODE_LAUNCHER = 1,
    };
    static constexpr int STAIR_CLASS_ID = 74;
    static constexpr int LAUNCHER_CLASS_ID = 85;
    // Ready to be hit, and hit.
    static constexpr int ANIM_READY = 2;
    static constexpr int ANIM_HIT = 3;

    CStairSwitch();

    bool Init(const short* record) override;
    void Update() override;
    bool IsAutoAimingTarget(int player) override;
    bool HasCollision() override { return false; }
    // Looks the linked actor up in the level each time.
    void Activate() override;
    bool CheckInActivate(float, float) override { return false; }
    bool Init() override;
    bool Release() override { return true; }

    int m_attachId;
    // The level's; null when the record links nothing usable.
    CActor* m_attached;
    int m_mode;

private:
    void UpdateStair();
    void UpdateLauncher();
    void PlayOnce(int anim) { SetAnimation(anim, 1, true); }
};
