#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IHeroHolder.h"

#include <vector>

class CAttachActor;
class CAttachActorManager;

// The granny's tuning, from "granny_params", read by the first granny built
// (0 until then); some keys are read and serve nothing.
struct GrannyTuning
{
    float moveSpeed = 0.0f;
    float moveRange = 0.0f;
    int gravityY = 0;
    float moveTurnbackOffset = 0.0f;
    float defenceTime = 0.0f;
    float attackableRange = 0.0f;
    // The distance within which the patrol shoots its silk.
    float runAttackSpeed = 0.0f;
    int runHardModeStartHp = 0;
    float silkDelayTime = 0.0f;
    float bundleToNeedleTime = 0.0f;
    int bundleEscapeKeyNum = 0;
    float needleXSpeed = 0.0f;
    float needleYFallAcc = 0.0f;
    float needleXFallAcc = 0.0f;
    float runSpeedAfterHurt = 0.0f;
    float silkDelayTimeDisappear = 0.0f;
    float hurt1Time = 0.0f;
    int silkNumber = 0;
    float silkHurtDelayTime = 0.0f;
    float needleDelayTime = 0.0f;
    float runAttackSpeedHardMode = 0.0f;
};
extern GrannyTuning GRANNY_TUNING;

// A boss of the electric world: she patrols the ground about her spawn
// point, shoots a thread of silk at the hero, binds a hero the thread
// touches and hurts the bound hero at a steady pace; she turns hits from the
// front into a defence pose. A bound hero escapes by pressing jump often
// enough. Beaten, she falls through the ground among puffs and the level
// ends. Her silk pieces, needles and glass are pooled actors she owns.
class CGranny : public CActor, public IHeroHolder
{
public:
    static constexpr int CLASS_ID = 133;
    static constexpr const char* CHILD_SPRITE = "data/2d/lv_elect/granny.bsprite";
    static constexpr const char* DEATH_SOUND = "SFX/SPLOCH";
    static constexpr int SILK_PIECE_WIDTH = 60;
    static constexpr int SILK_CURVE_STATIC_WIDTH = 280;
    // Pieces beyond the shot thread, for the line drawn to a bound hero.
    static constexpr int EXTRA_SILK = 10;
    // A longer shot thread than this is not made, whatever the table asks.
    static constexpr int MAX_SHOT_SILK = 50;
    static constexpr int NEEDLE_COUNT = 6;
    static constexpr int SUB_CATCH = 4096;
    static constexpr int SUB_HURT = 0x2000;
    static constexpr int SUB_FREE = 0x4000;
    static constexpr int ESCAPE_KEY = 16;
    enum Anim
    {
        ANIM_WALK = 0,
        ANIM_NEEDLE_THROW = 2,
        ANIM_GLASS = 6,
        ANIM_HURT = 7,
        ANIM_HURT_AGAIN = 8,
        ANIM_STAND = 9,
        ANIM_HURT_END = 13,
        ANIM_DEFENCE = 15,
        // Silk pieces.
        ANIM_SILK_STRAIGHT = 10,
        ANIM_SILK_UP = 11,
        ANIM_SILK_ARCH = 12,
        ANIM_SILK_REST = 18,
        ANIM_SILK_ARCH_VANISH = 19,
        ANIM_SILK_VANISH = 20,
        // Needles.
        ANIM_NEEDLE_FLY = 9,
        ANIM_NEEDLE_FALL = 14,
    };

    CGranny();
    ~CGranny() override;

    // The granny of a state machine; a null or foreign machine stops with "false".
    static CGranny* CastPointer(CStateMachine* machine);

    // Her silk, needles and glass, then herself.
    void Draw() override;
    // Her sprite, then her needles, glass and silk; false when a sprite fails.
    bool LoadRes() override;
    void Update() override;
    // Her state first; then ground below stops her fall.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // A bound hero is let go first.
    void InActivate() override;
    // Only her end takes her out of play.
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    // A hero's answer to her catch binds it.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    // Hit points on every call; the tuning once per run.
    void RefreshLua() override;
    bool Init() override;
    using CActor::Init;
    // A bound hero is let go, her children go back to the pool.
    bool Release() override;
    // Where she holds a caught hero.
    bool GetHoldPoint(vuz::core::vector2df& point) const override;
    vuz::core::vector2df GetBundlePoint() const { return m_bundlePoint; }

    void ActivateAttchedActor(bool on);
    void ResetAll();
    // Sends the catch to the first visible hero a visible piece of the shot
    // thread touches.
    void CheckAndTryToBundle();
    // The thread as a straight line from her to the bound hero.
    void ReDrawAllSilk();
    // The shot thread's last piece is out (or the thread has none).
    bool SilkAttackOver() const;
    void ReCalcTarget();
    static bool IsCollisionWithHero(CActor* a, CActor* b);
    void UpdateNeedle();
    void UpdateGlass();
    void SetUpdateGlass(bool on);
    bool SetSilkInVisible(int n);
    // Counts the bound hero's jump presses; true once they are enough.
    bool TryToEscape();
    // Lets the bound hero go.
    void SetWormToEscape();
    // Pieces 0 .. count - 1 hidden and no longer aimed at.
    void HideSilk(int count);
    void DrawHint(int, int) {}
    void HideHint() {}

    // The frame's attacker stands behind her.
    bool IsAttackerBehind() const;
    // She faces the other way and walks (or runs) at that speed.
    void TurnAt(float speed);
    // The main player she aims at, or null.
    CActor* TargetHero() const;
    int SilkNumber() const;
    int TotalSilk() const { return static_cast<int>(m_silks.size()); }
    CAttachActor* Silk(int i) const { return m_silks[static_cast<size_t>(i)]; }
    CAttachActor* Needle(int i) const { return m_needles[i]; }
    // +1 facing right, -1 facing left.
    float FacingSign() const { return IsFace2Right() ? 1.0f : -1.0f; }

    float m_timer;
    float m_silkHurtTimer;
    int m_targetIndex;
    CAttachActorManager* m_attachManager;
    std::vector<CAttachActor*> m_silks;
    CAttachActor* m_needles[NEEDLE_COUNT];
    CAttachActor* m_glass;
    vuz::core::vector2df m_bundlePoint;
    vuz::core::vector2df m_deathPos;
    int m_escapeKeyCount;
    bool m_bSilkUsed;
    int m_bundleSilkIndex;
    int m_needleMode;
    bool m_bNeedleHit;
    bool m_bRunAttackPending;
    bool m_bSilkHolding;
    bool m_bUpdateGlass;
    int m_glassCounter;
    bool m_bNeedlePending;
    bool m_bSixNeedles;
    bool m_bNeedleReady;

private:
    // A pooled child with her sprite; null when the sprite fails.
    CAttachActor* TakeChild(bool collisionBox);
    void ReturnChild(CAttachActor*& child);
    // Is the needle past the 3000 px / 5000 px bounds about her.
    bool IsNeedleGone(const CAttachActor* needle) const;
};
