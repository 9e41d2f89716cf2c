#pragma once

#include "ai/hero/CWormBase.h"

class AnimObject2D;
class BulletShell;
class CEffectManager;
class CMessagePool;
class CTrigger;
class CWormState;
class CWormSubStateMachine;

// Bits of the hero's flag word.
enum
{
    HERO_FLAG_FALL = 1,
    HERO_FLAG_BOUNCE = 2,
    HERO_FLAG_JUMP = 4,
    HERO_FLAG_LAUNCH = 8,
    HERO_FLAG_RUN_JUMP = 16,
    HERO_FLAG_START_POSITION = 64,
};

// Fields of the hero's level record.
enum
{
    RECORD_WORM_PLAYER_ID = 8,
    RECORD_WORM_NAKED = 22,
};

// The hero's tuning, from "wormcfg01"; each key is a global of its own name.
extern int WORM_G;
extern int WORM_RUN_SPEED;
extern int WORM_BARE_MOVE_SPEED;
extern int WORM_HANG_SPEED_X;
extern int WORM_KEY_POINT_Y_OFFSET_SLOPE;
extern int WORM_INVINCIBLE_TIME;
extern int WORM_MAX_FALL_SPEED_Y;
extern int WORM_GROUND_LAYER_RANGE;
extern float WORM_SUBMARINE_STAND_OFFSET_X;
extern float WORM_SUBMARINE_STAND_OFFSET_Y;
extern float WORM_HERCULES_PUNCH_OUT_SPEED_X;
extern float WORM_HERCULES_PUNCH_OUT_SPEED_Y;
extern float WORM_HERCULES_PUNCH_OUT_ACCE_X;
extern float WORM_HERCULES_PUNCH_OUT_ACCE_Y;
extern int WORM_START_IDLE_ANIM_MIN_TIME;
extern int WORM_START_IDLE_ANIM_MAX_TIME;
extern int WORM_BOUNCE_HURT_SPEED;
extern int WORM_BOUNCE_SPEED_MOD;
extern int WORM_BOUNCE_SPEED_INC_X;
extern int WORM_BOUNCE_SPEED_INC_Y;
extern int WORM_BOUNCE_SPEED_DEC_X;
extern int WORM_BOUNCE_SPEED_X_MAX;
extern int WORM_JUMP_SPEED_Y;
extern int WORM_BARE_JUMP_SPEED_Y;
extern int WORM_SUPER_JUMP_SPEED_Y;
extern int WORM_SUPER_JUMP_SPEED_Y_NORMAL;
extern int WORM_SUPER_JUMP_SPEED_Y_FAST;
extern int WORM_RUN_JUMP_SPEED_X;
extern int WORM_JUMP_SPEED_X;
extern int WORM_BARE_JUMP_SPEED_X;
extern float WORM_HELICOPTER_START_SPEED_Y;
extern float WORM_HELICOPTER_SPEED_Y;
extern float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
extern float WORM_JUMP_CENTER_SPEED_CONSTANT;
extern float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START;
extern float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A;
extern float WORM_JUMP_LINEAR_ADJUST_AX_SLOW;
extern float WORM_JUMP_LINEAR_ADJUST_AX_NORMAL;
extern float WORM_JUMP_LINEAR_ADJUST_AX_FAST;
extern float WORM_JUMP_SLIDE_FAST_SPEED_X;
extern float WORM_JUMP_SLIDE_FAST_SPEED_Y;
extern float WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT;
extern int WORM_SLIDE_UP_MAX_SPEED;
extern int WORM_SLIDE_UP_A;
extern int WORM_SLIDE_HIT_DOWN_SPEED;
extern int WORM_SLIDE_HIT_DOWN_TIME;
extern int WORM_SLIDE_X_SPEED;
extern float WORM_SLIDE_GROUND_RUN_ACCELERATE;
extern float WORM_SLIDE_FRICTION_COEFFICIENT_BASE;
extern float WORM_SLIDE_FRICTION_COEFFICIENT_MAX;
extern float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A;
extern float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B;
extern float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX;
extern float WORM_SLIDE_PAUSE_SLIDE_TIME;
extern float WORM_SLIDE_PAUSE_MAX_SPEED_Y;
extern float WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
extern int WORM_SLIDE_FAST_DEFAULT_ACCELERATE;
extern float WORM_SLIDE_FAST_OFFSET_LIMIT_A;
extern float WORM_SLIDE_FAST_RUN_A;
extern float WORM_BARE_SLIDE_FAST_RUN_A;
extern float WORM_SWING_LEAVING_SPEED_X;
extern float WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT;
extern float WORM_SWING_LEAVING_SPEED_Y_NORMAL;
extern float WORM_SWING_LEAVING_SPEED_Y_FAST;
extern int WORM_SHOOT_INTERVAL;
extern int WORM_MAX_HP;
extern int WORM_MAX_HP_MULTIPLE;
// Loaded, read by nothing.
extern float WORM_HELICOPTER_START_CHECK_KEY_TIME;
extern float WORM_SLIDE_START_FALL_SPEED;
extern float WORM_VALVE_SPEED_Y;

// Shot directions 0 up .. 4 down; x is mirrored when facing left.
extern const int WORM_SHOOT_ORIENT_X[5];
extern const int WORM_SHOOT_ORIENT_Y[5];
// By player index.
extern const int WORM_INDICATOR_RING_ANIM_ID[4];
extern const int WORM_INDICATOR_ARROW_ANIM_ID[4];

// The hurt sound that stands for one of the hero's own cries, picked at random.
const char* const RANDOM_HURT_SOUND = "randomHurtSnd";

// The frame's time step, s.
float FrameSeconds();

// Counted down by one at every hero update; the shoot states own it.
extern int gun1CoolDown;
// While set, a hero whose hit points run out is refilled instead of dying.
extern bool g_bUnlimitHP;

// The walking hero, built for CLASS_ID 1. Its states decide what it does;
// this class holds what they share and runs the frame around them.
class CWorm : public CWormBase
{
public:
    CWorm();
    ~CWorm() override;

    // The hero of a state machine; another actor's machine stops with "false".
    static CWorm* CastPointer(CStateMachine* machine);

    void Draw() override;
    bool Init(const short* record) override;
    bool LoadRes() override;
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool IsDead() override;
    void AddAttacker(const AttackerInfo& info) override;
    void AddAttacker(CActor* attacker, int damage, int kind) override;
    const AttackerInfo& GetAttackerInfo(int index) override;
    // The mailbox is emptied by Update instead.
    void CleanAttackerInfo() override {}
    bool HasAttacker() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;
    vuz::core::position2df GetKeyPoint(LINE_TYPE type) override;
    vuz::core::position2df ConvertKeyPoint2ActorPoint(LINE_TYPE type, vuz::core::position2df point) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    void Rebirth() override;
    MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool force) override;
    bool IsDieAnimNeeded() override;

    // Messages.
    void AddTrigger(CTrigger* trigger) override;
    bool HasTrigger(TQ_MESSAGE_TAG tag);
    CTrigger* GetTrigger(int index, TQ_MESSAGE_TAG tag);
    void SendMsg(CActor* target, TQ_MESSAGE_PACK& pack);
    // The first message of the mailbox with that tag and a sub bit of the
    // mask, or null.
    TQ_MESSAGE_PACK* GetFirstMsg(TQ_MESSAGE_TAG tag, int subMask);

    // Health. RANDOM_HURT_SOUND plays one of the four hurt sounds.
    void SetHurt(int damage, const char* sound);
    void SetInvincible(float seconds) { m_invincibleTime = seconds; }
    bool IsFlyAway() override;

    // Ground contact, read by the states.
    bool IsCanStand() const { return m_bCanStand; }
    bool IsPreCanStand() const { return m_bPreCanStand; }

    // Ground contact services (CWormContact.cpp).
    // The sweep from the frame's start to the position against a box the
    // hero passed through; out is one radius back from the hit.
    bool CheckWallCollide(b2Shape* other, const b2ContactPoint* contact, vuz::core::position2df& out);
    // True when the shape holds ground on both sides of (x, y), scaled by k.
    bool TestPhysicsSafeForStand(b2Shape* shape, float x, float y, float k);

    // Movement services (CWormMotion.cpp).
    void UpdateInTheAir(bool vertical, bool canGlide);
    void StartJumpSpeedLinearAdjust(bool useSaved);
    void EndJumpSpeedLinearAdjust();
    void StartFastSlide(bool keepSaved);
    // dt in seconds.
    void UpdateFastSlide(bool left, bool right, float dt);
    void EndFastSlide(bool keep);
    void JumpOnFastSlideGround();
    bool CanLoadFastSlideBuffer();
    // dt in seconds.
    void UpdateOnSlideGround(bool left, bool right, float dt, bool setAnim);
    void AddSlideTime(float ms);
    bool IsOnSlideGround() { return m_bOnSlideGround; }
    void SetOnSlideGroundFlag(bool on) { m_bOnSlideGround = on; }
    void StartSwingEnd(bool fast, bool right);
    void StartBlownByFan();
    void UpdateBlownByFan();
    void EndBlownByFan();
    void StartHand();
    void StopHand();
    // A shot fired while hanging on a pulley pushes it against the shot's
    // way: aimX is the shot's horizontal aim.
    void PushPulley(float aimX);
    void HandInPosition(float x, float y);
    void EnableLockToLineAfterLeaveLine();
    void LoadQelBodyAnim();
    // dt in milliseconds.
    void UpdateCutByCentipede(float dt);

    // Position.
    void ResetToInitPos();
    void ResetFrameStartPos();
    void AdjustPositionByActor(CActor* vehicle);
    bool IsFaceToThis(float x, float y) override;
    bool IsStandingOnGround() const override { return m_bCanStand; }
    bool IsHanging() const override { return m_bHanging; }
    bool IsBare() const override { return m_bBare; }
    bool IsIdleOnGround() const override;
    void SetBareState(bool bare);

    // The hero's effects (kinds 5 and 1), for the weapons and the states.
    CEffectManager* GetEffectManager() const { return m_effects; }

    // The muzzle flash shows and plays; or hides, stopped on animation 5.
    void StartShootFire();
    void EndShootFire();
    // Attacks (CWormAttack.cpp). Whether the weapon (0 whip, 1 gun, 2
    // plasma) may hit the target at all.
    bool CanAttackActor(CActor* target, int weapon);
    // Offers every active actor the weapon may hit to the state's
    // CheckAttacked; one gun shot then hurts only the nearest target hit.
    void AttackTravel(CWormState* state, int damageFactor, int weapon);
    // The nearest target in range the weapon may hit, and the direction of
    // the five (index into animIds, 0 up .. 4 down) to attack it in; the
    // facing and the shot vector come with it. False without a target.
    bool AutoAiming(const int animIds[5], float range, int weapon, int& dirIndex, bool& faceRight,
                    vuz::core::vector2df& dir);
    // Module 0 of the animation's first step at the hero, drawn with flags.
    vuz::core::vector2df MuzzlePosition(int anim, int flags);
    // A spin launch still carries the hero, whose body then hurts.
    bool IsCanAttackByBody() const;
    void AttackByBody();

    // The ring around the hero in view, the arrow at the view's edge out of it.
    void UpdateIndicator(float ms);
    void DrawIndicator();

    bool m_bWhipAgain;
    // A lash in the wind or in the falling level hit something.
    bool m_bWhipHit;
    bool m_bInvincibleAfterHurt;
    int m_noStandFrames;
    CMessagePool* m_msgPool;
    bool m_bStartBare;
    bool m_bBare;
    bool m_bHurtable;
    bool m_bCollide;
    float m_stateCounter;
    float m_slideTime;
    float m_bindReleaseTime;
    float m_lastAimTime;
    float m_offScreenTime;
    int m_shootTimer;
    int m_pendingDamage;
    int m_pendingHeal;
    // Seconds.
    float m_invincibleTime;
    bool m_bCanStand;
    int m_groundFlags;
    int m_hangLineType;
    bool m_bPreCanStand;
    int m_preGroundFlags;
    std::int16_t m_groundLayer;
    std::int16_t m_prevGroundLayer;
    std::int8_t m_layerSwitchTimer;
    vuz::core::vector2df m_shootDir;
    float m_carrySpeedX;
    float m_speedOffsetLimit;
    vuz::core::vector2df m_slopeDir;
    bool m_bOnSlideGround;
    bool m_bFastSlide;
    float m_fastSlideAccel;
    vuz::core::vector2df m_fastSlideDir;
    float m_savedCarrySpeedX;
    float m_savedSpeedOffsetLimit;
    bool m_bJumpKeyHeld;
    vuz::core::vector2df m_lastV;
    float m_maxFallTime;
    vuz::core::vector2df m_frameStartPos;
    CTrigger* m_activeTrigger;
    b2Shape* m_footShape;
    ShapeProperties m_footShapeProperties;
    bool m_bHanging;
    bool m_bCanHang;
    bool m_hurtFlag;
    bool m_bSafeStand;
    int m_initAnim;
    float m_slideSlope;
    float m_slideFlat;
    CEffectManager* m_effects;
    BulletShell* m_bulletShells;
    AnimObject2D* m_indicator;
    AnimObject2D* m_shootFire;
    AnimObject2D* m_cutUpper;
    AnimObject2D* m_cutLower;
    bool m_bCut;
    bool m_bCutGone;
    float m_cutSpeed[2];
    CWormSubStateMachine* m_subMachine;
    bool m_bSuperJumpSound;
    // ms since the last hit taken in a falling level.
    float m_fallRecoveryTime;

private:
    // Deletes the mailbox, the effects, the shells and the sprites it owns.
    void ReleaseParts();
    void ApplyPendingHealth(float ms);
    void ProcessAttacks(float ms);
    void KeepInView(float ms);
};
