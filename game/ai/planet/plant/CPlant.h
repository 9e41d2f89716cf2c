#pragma once

#include "ai/framework/CActor.h"

class CMessagePool;

// How long a hit plant flinches (ms), from "plant_params", read by the first
// plant built.
extern float PLANT_HURT_TIME;

// The carnivorous plant of the planet levels, built for CLASS_ID 96. Idle, it
// bites the first main player who touches it and flinches when hit. When the
// level's companion walks into it, it swallows him, heaves three times and
// bursts into five splinters, which lets him out flying; a burst plant shows
// its remains until the level is reset.
//
// It reaches the companion through the level's reference only: in a level
// without a companion it never binds and wakes only by the camera.
class CPlant : public CActor
{
public:
    static constexpr int CLASS_ID = 96;
    static constexpr int SPLINTER_COUNT = 5;

    enum Anim
    {
        ANIM_IDLE = 0,
        ANIM_SWALLOW = 1,
        ANIM_BITE = 2,
        ANIM_OPEN = 3,
        ANIM_FLINCH = 4,
        ANIM_BURST = 5,
        ANIM_SPLINTER_B = 6,
        ANIM_SPLINTER_A = 7,
        ANIM_REMAINS = 8,
        ANIM_HEAVE = 9,
        ANIM_LAST_HEAVE = 10,
    };

    // How long the burst plays before the remains show (ms).
    static const float SPLINTER_TIME;
    // The splinters' fall (px/s^2) and the world y at which they are gone.
    static const float SPLINTER_GRAVITY;
    static const float SPLINTER_CUT_Y;
    // How near (px, either side of its spawn x) the companion wakes it.
    static const float COMPANION_RANGE;

    CPlant();
    ~CPlant() override;

    // The plant of a state machine; another actor's machine stops with "false".
    static CPlant* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    void Draw() override;
    // False without its sprite, for itself or a splinter.
    bool LoadRes() override;
    // Whole again: splinters hidden, not burst, every weapon's hit counts.
    void Reset() override;
    // The machine's step, the splinters' clocks, then the mailbox emptied.
    void Update() override;
    // Every weapon aims at it while it idles, none otherwise.
    bool IsAutoAimingTarget(int weaponKind) override;
    void Activate() override;
    bool CheckActivate(float cx, float cy) override;
    // Kept while it holds the companion or he is near.
    bool CheckInActivate(float cx, float cy) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Release() override;

    // Its world box overlaps the actor's, strictly.
    bool IsCollisionWithActor(CActor* actor);
    // It touches the level's companion: he is taken and told so. False in a
    // level without one.
    bool IsBindWoffel();
    // The companion's answer on being taken is in the mailbox.
    bool HasBindWoffel();
    // Bites the first main player in index order who touches it; true then.
    bool IsAttackHero();

    // The splinters fly off: each at its random speed from the plant, shown.
    void ThrowSplinters();
    // One step of the splinters' fall over ms; those below the cut-off are
    // hidden where they are. The plant has burst once none is seen.
    void MoveSplinters(float ms);

    AnimObject2D* m_pSplinter[SPLINTER_COUNT];
    // px/s, x and y.
    vuz::core::vector2df m_splinterV[SPLINTER_COUNT];
    // Heaves still to come after the current one.
    int m_repeatCount;
    // ms.
    float m_hurtTime;
    float m_splinterTime;
    bool m_bBurst;
    CMessagePool* m_pMsgPool;

private:
    // The companion is within reach of its spawn x.
    bool IsCompanionNear();
    void HideSplinters();
};
