#pragma once

#include "ai/framework/ISpaceRacer.h"
#include "ai/hero/CWormBase.h"

class AnimObject2D;
class CMessagePool;
struct SpacePoint;
struct TQ_MESSAGE_PACK;

// Degrees: the sprite's angle bands (the last is read, not used), and the
// flame's rotation per band. From "wormcfg01".
extern float WORM_FLY_ANGLE[7];
extern float WORM_ROCKET_ROTATION[7];

// The hero of the space race: a worm on a rocket flying down the tube. It
// keeps a track angle (steered by tilt in its states) and a track distance
// that falls as it flies; its sprite circles the view's centre at the
// angle, its flame follows speed and thrust, and space objects post their
// hits into its mailbox.
class CFlyWorm : public CWormBase, public ISpaceRacer
{
public:
    static constexpr int CLASS_ID = 29;
    static constexpr int RECORD_PLAYER_ID = 8;
    static constexpr const char* SHIELD_SPRITE = "data/2d/lv02/space.bsprite";
    static constexpr const char* FLAME_SPRITE = "data/2d/lv02/effect_rocket.bsprite";
    static constexpr const char* FLASH_SPRITE = "data/2d/lv_common/effect_bullet.bsprite";
    static constexpr int SHOOT_KEY = 64;

    static constexpr int ANIM_COLLIDE_START = 0;
    static constexpr int ANIM_DIE = 7;
    static constexpr int ANIM_STRAIGHT = 13;
    static constexpr int ANIM_WIN_DIVE = 14;
    static constexpr int ANIM_LOSE_DIVE = 15;
    static constexpr int ANIM_LOSE = 16;
    static constexpr int ANIM_COLLIDE_SIDE = 17;
    static constexpr int ANIM_COLLIDE_LOW = 18;
    static constexpr int ANIM_SHIELD = 4;
    static constexpr int FLAME_IDLE = 0;
    static constexpr int FLAME_IGNITE = 1;
    static constexpr int FLAME_THRUST = 2;
    static constexpr int FLAME_TOP_SPEED = 3;

    CFlyWorm();
    ~CFlyWorm() override;

    // The rocket of a state machine; another machine is a programming error.
    static CFlyWorm* CastPointer(CStateMachine* machine);

    void Draw() override;
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    void AddAttacker(const AttackerInfo& info) override;
    void AddAttacker(CActor* attacker, int damage, int kind) override;
    const AttackerInfo& GetAttackerInfo(int index) override;
    void CleanAttackerInfo() override {}
    bool HasAttacker() override;
    float GetRaceSpeed() const override { return m_speed; }
    bool HasCollision() override { return true; }
    void Activate() override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;
    void Rebirth() override { CActor::Reset(); }
    bool IsDieAnimNeeded() override { return GetHP() < 1; }
    bool IsInRaceWinState() const override;
    using CWormBase::Init;
    float GetRaceDistance() const override { return m_trackDistance; }
    bool HasArrivedAtFinish() const override { return m_bArrived; }

    void SetInvincible(float seconds) { m_invincibleTime = seconds; }
    void ResetEffectAndSpeed();
    // One movement step; false (nothing done) without a keyboard.
    bool UpdatePosAndSpeed();
    void SetAnimationByDegree();
    void SetRocketEmitterAnim(bool thrust);
    void AppendRocketEmitter();
    // While invulnerable the sprite blinks: shown in tenths of a second
    // whose count is odd.
    bool IsBlinkShown() const;
    // Every other main player has arrived (or finished its flight), or is
    // game over; some other main player won.
    bool GetAnotherArrived();
    bool GetAnotherFinished();
    bool GetAnotherResult();
    // Where this rocket shows in another main player's view: not once both
    // have arrived, nor unless it is 125 to 10000 pi units ahead of that
    // player.
    bool ProjectInView(int view, SpacePoint& point) const;
    // The view's centre (the level camera).
    static vuz::core::vector2df CameraCentre();
    // The centre of the current frame's collision box, relative to the
    // position, in integer halves rounded toward zero.
    vuz::core::vector2df ColBoxCentre();

    CMessagePool* m_pMsgPool;
    // Seconds.
    float m_invincibleTime;
    float m_trackAngle;
    // Degrees, negative on the left half.
    float m_rocketRotation;
    float m_trackDistance;
    float m_acceleration;
    float m_speed;
    // Seconds in the current boost.
    float m_insaneTime;
    bool m_bInsaneSpeed;
    bool m_bCollideEffect;
    bool m_bSteerLocked;
    AnimObject2D* m_pShield;
    AnimObject2D* m_pRocketEmitter;
    AnimObject2D* m_pCollideEffect;
    bool m_bWon;
    bool m_bArrived;
    int m_finishStep;
    // ms.
    float m_finishDelay;

private:
    void DrawOwnParts(float scale);
    bool DrawInOtherView(int view);
};
