/*
 * Runs one hero from construction through play to release, and holds the tuning numbers his states
 * move by. Enemies and triggers do not act on him directly: they queue messages in his pool, and
 * Update lets ProcessAttacks and the base actor's update run on them before emptying it. Damage
 * takes a second step, because SetHurt only notes an amount that ApplyPendingHealth drains over
 * later frames. Init() builds the owned parts, LoadRes needs those parts to exist, and Activate
 * clears what a former life left before entering the first state. The ground flags are also spent
 * once per Update and must be set afresh for the next one.
 */
#include "ai/hero/CWorm.h"

#include "ai/framework/BulletShell.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/hero/states/CWormState.h"
#include "ai/hero/states/CWormStateExit.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateInit.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateWait.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/quaternion.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <cmath>
#include <cstring>

// Each of these tunables has a row in WORM_TUNING, so the values written here hold only until the
// table is read. A new tunable without a row would keep its initial value for good.
int WORM_G = 0;
int WORM_RUN_SPEED = 0;
int WORM_BARE_MOVE_SPEED = 0;
int WORM_HANG_SPEED_X = 0;
int WORM_KEY_POINT_Y_OFFSET_SLOPE = 0;
int WORM_INVINCIBLE_TIME = 0;
int WORM_MAX_FALL_SPEED_Y = 0;
int WORM_GROUND_LAYER_RANGE = 0;
float WORM_SUBMARINE_STAND_OFFSET_X = 0.0f;
float WORM_SUBMARINE_STAND_OFFSET_Y = 0.0f;
float WORM_HERCULES_PUNCH_OUT_SPEED_X = 0.0f;
float WORM_HERCULES_PUNCH_OUT_SPEED_Y = 0.0f;
float WORM_HERCULES_PUNCH_OUT_ACCE_X = 0.0f;
float WORM_HERCULES_PUNCH_OUT_ACCE_Y = 0.0f;
int WORM_START_IDLE_ANIM_MIN_TIME = 0;
int WORM_START_IDLE_ANIM_MAX_TIME = 0;
int WORM_BOUNCE_HURT_SPEED = 0;
int WORM_BOUNCE_SPEED_MOD = 0;
int WORM_BOUNCE_SPEED_INC_X = 0;
int WORM_BOUNCE_SPEED_INC_Y = 0;
int WORM_BOUNCE_SPEED_DEC_X = 0;
int WORM_BOUNCE_SPEED_X_MAX = 0;
int WORM_JUMP_SPEED_Y = 0;
int WORM_BARE_JUMP_SPEED_Y = 0;
int WORM_SUPER_JUMP_SPEED_Y = 0;
int WORM_SUPER_JUMP_SPEED_Y_NORMAL = 0;
int WORM_SUPER_JUMP_SPEED_Y_FAST = 0;
int WORM_RUN_JUMP_SPEED_X = 0;
int WORM_JUMP_SPEED_X = 0;
int WORM_BARE_JUMP_SPEED_X = 0;
float WORM_HELICOPTER_START_SPEED_Y = 0.0f;
float WORM_HELICOPTER_SPEED_Y = 0.0f;
float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 0.0f;
float WORM_JUMP_CENTER_SPEED_CONSTANT = 0.0f;
float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = 0.0f;
float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = 0.0f;
float WORM_JUMP_LINEAR_ADJUST_AX_SLOW = 0.0f;
float WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = 0.0f;
float WORM_JUMP_LINEAR_ADJUST_AX_FAST = 0.0f;
float WORM_JUMP_SLIDE_FAST_SPEED_X = 0.0f;
float WORM_JUMP_SLIDE_FAST_SPEED_Y = 0.0f;
float WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT = 0.0f;
int WORM_SLIDE_UP_MAX_SPEED = 0;
int WORM_SLIDE_UP_A = 0;
int WORM_SLIDE_HIT_DOWN_SPEED = 0;
int WORM_SLIDE_HIT_DOWN_TIME = 0;
int WORM_SLIDE_X_SPEED = 0;
float WORM_SLIDE_GROUND_RUN_ACCELERATE = 0.0f;
float WORM_SLIDE_FRICTION_COEFFICIENT_BASE = 0.0f;
float WORM_SLIDE_FRICTION_COEFFICIENT_MAX = 0.0f;
float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A = 0.0f;
float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B = 0.0f;
float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX = 0.0f;
float WORM_SLIDE_PAUSE_SLIDE_TIME = 0.0f;
float WORM_SLIDE_PAUSE_MAX_SPEED_Y = 0.0f;
float WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = 0.0f;
int WORM_SLIDE_FAST_DEFAULT_ACCELERATE = 0;
float WORM_SLIDE_FAST_OFFSET_LIMIT_A = 0.0f;
float WORM_SLIDE_FAST_RUN_A = 0.0f;
float WORM_BARE_SLIDE_FAST_RUN_A = 0.0f;
float WORM_SWING_LEAVING_SPEED_X = 0.0f;
float WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = 0.0f;
float WORM_SWING_LEAVING_SPEED_Y_NORMAL = 0.0f;
float WORM_SWING_LEAVING_SPEED_Y_FAST = 0.0f;
int WORM_SHOOT_INTERVAL = 30;
// Before the table is read this is the plain figure. Afterwards it already includes
// WORM_MAX_HP_MULTIPLE, so users must not multiply again.
int WORM_MAX_HP = 100;
int WORM_MAX_HP_MULTIPLE = 10;
float WORM_HELICOPTER_START_CHECK_KEY_TIME = 0.0f;
float WORM_SLIDE_START_FALL_SPEED = 0.0f;
float WORM_VALVE_SPEED_Y = 0.0f;

// The two tables are read as pairs by one index: 0 is (0,-1), straight up, 2 is (1,0), level, and
// 4 is (0,1), straight down, as Y grows down the screen. X is never negative, so they cover only
// the right-hand half.
const int WORM_SHOOT_ORIENT_X[5] = {0, 1, 1, 1, 0};
const int WORM_SHOOT_ORIENT_Y[5] = {-1, -1, 0, 1, 1};
// Indexed by player: the first has animations of his own and the other three share one set. Ring
// and arrow ids must not overlap, because DrawIndicator tells the two apart by the id alone.
const int WORM_INDICATOR_RING_ANIM_ID[4] = {1, 3, 3, 3};
const int WORM_INDICATOR_ARROW_ANIM_ID[4] = {0, 2, 2, 2};

// Counted in updates, not milliseconds, and shared by all heroes: each hero's Update takes one off
// while it is above zero.
int gun1CoolDown = 0;
bool g_bUnlimitHP = false;

namespace {

// One row of the tuning table. Exactly one of the two pointers is set, and that choice tells
// ReadWormTuning which type to store.
struct TuningKey
{
    const char* key;
    int* asInt;
    float* asFloat;
};

// The variable's name is turned into the Lua key, so renaming a variable also changes the key that
// is looked up. Using the wrong macro for a variable does not compile, since the pointer types
// differ.
#define WORM_INT(name) {#name, &name, nullptr}
#define WORM_FLOAT(name) {#name, nullptr, &name}

const TuningKey WORM_TUNING[] = {
    WORM_INT(WORM_G),
    WORM_INT(WORM_RUN_SPEED),
    WORM_INT(WORM_BARE_MOVE_SPEED),
    WORM_INT(WORM_HANG_SPEED_X),
    WORM_INT(WORM_KEY_POINT_Y_OFFSET_SLOPE),
    WORM_INT(WORM_INVINCIBLE_TIME),
    WORM_INT(WORM_MAX_FALL_SPEED_Y),
    WORM_INT(WORM_GROUND_LAYER_RANGE),
    WORM_FLOAT(WORM_SUBMARINE_STAND_OFFSET_X),
    WORM_FLOAT(WORM_SUBMARINE_STAND_OFFSET_Y),
    WORM_FLOAT(WORM_HERCULES_PUNCH_OUT_SPEED_X),
    WORM_FLOAT(WORM_HERCULES_PUNCH_OUT_SPEED_Y),
    WORM_FLOAT(WORM_HERCULES_PUNCH_OUT_ACCE_X),
    WORM_FLOAT(WORM_HERCULES_PUNCH_OUT_ACCE_Y),
    WORM_INT(WORM_START_IDLE_ANIM_MIN_TIME),
    WORM_INT(WORM_START_IDLE_ANIM_MAX_TIME),
    WORM_INT(WORM_BOUNCE_HURT_SPEED),
    WORM_INT(WORM_BOUNCE_SPEED_MOD),
    WORM_INT(WORM_BOUNCE_SPEED_INC_X),
    WORM_INT(WORM_BOUNCE_SPEED_INC_Y),
    WORM_INT(WORM_BOUNCE_SPEED_DEC_X),
    WORM_INT(WORM_BOUNCE_SPEED_X_MAX),
    WORM_INT(WORM_JUMP_SPEED_Y),
    WORM_INT(WORM_BARE_JUMP_SPEED_Y),
    WORM_INT(WORM_SUPER_JUMP_SPEED_Y),
    WORM_INT(WORM_SUPER_JUMP_SPEED_Y_NORMAL),
    WORM_INT(WORM_SUPER_JUMP_SPEED_Y_FAST),
    WORM_INT(WORM_RUN_JUMP_SPEED_X),
    WORM_INT(WORM_JUMP_SPEED_X),
    WORM_INT(WORM_BARE_JUMP_SPEED_X),
    WORM_FLOAT(WORM_HELICOPTER_START_SPEED_Y),
    WORM_FLOAT(WORM_HELICOPTER_SPEED_Y),
    WORM_FLOAT(WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT),
    WORM_FLOAT(WORM_JUMP_CENTER_SPEED_CONSTANT),
    WORM_FLOAT(WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START),
    WORM_FLOAT(WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A),
    WORM_FLOAT(WORM_JUMP_LINEAR_ADJUST_AX_SLOW),
    WORM_FLOAT(WORM_JUMP_LINEAR_ADJUST_AX_NORMAL),
    WORM_FLOAT(WORM_JUMP_LINEAR_ADJUST_AX_FAST),
    WORM_FLOAT(WORM_JUMP_SLIDE_FAST_SPEED_X),
    WORM_FLOAT(WORM_JUMP_SLIDE_FAST_SPEED_Y),
    WORM_FLOAT(WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT),
    WORM_INT(WORM_SLIDE_UP_MAX_SPEED),
    WORM_INT(WORM_SLIDE_UP_A),
    WORM_INT(WORM_SLIDE_HIT_DOWN_SPEED),
    WORM_INT(WORM_SLIDE_HIT_DOWN_TIME),
    WORM_INT(WORM_SLIDE_X_SPEED),
    WORM_FLOAT(WORM_SLIDE_GROUND_RUN_ACCELERATE),
    WORM_FLOAT(WORM_SLIDE_FRICTION_COEFFICIENT_BASE),
    WORM_FLOAT(WORM_SLIDE_FRICTION_COEFFICIENT_MAX),
    WORM_FLOAT(WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A),
    WORM_FLOAT(WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B),
    WORM_FLOAT(WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX),
    WORM_FLOAT(WORM_SLIDE_PAUSE_SLIDE_TIME),
    WORM_FLOAT(WORM_SLIDE_PAUSE_MAX_SPEED_Y),
    WORM_FLOAT(WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT),
    WORM_INT(WORM_SLIDE_FAST_DEFAULT_ACCELERATE),
    WORM_FLOAT(WORM_SLIDE_FAST_OFFSET_LIMIT_A),
    WORM_FLOAT(WORM_SLIDE_FAST_RUN_A),
    WORM_FLOAT(WORM_BARE_SLIDE_FAST_RUN_A),
    WORM_FLOAT(WORM_SWING_LEAVING_SPEED_X),
    WORM_FLOAT(WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT),
    WORM_FLOAT(WORM_SWING_LEAVING_SPEED_Y_NORMAL),
    WORM_FLOAT(WORM_SWING_LEAVING_SPEED_Y_FAST),
    WORM_INT(WORM_SHOOT_INTERVAL),
    WORM_INT(WORM_MAX_HP),
    WORM_INT(WORM_MAX_HP_MULTIPLE),
    WORM_FLOAT(WORM_HELICOPTER_START_CHECK_KEY_TIME),
    WORM_FLOAT(WORM_SLIDE_START_FALL_SPEED),
    WORM_FLOAT(WORM_VALVE_SPEED_Y),
};

#undef WORM_INT
#undef WORM_FLOAT

// Fetches every value as a float whatever its target, then narrows it for the int rows. Whole
// numbers beyond 16777216 would therefore lose their last digits on the way.
void ReadWormTuning()
{
    for (const TuningKey& entry : WORM_TUNING) {
        const float value = getConfigValue<float>(entry.key, "wormcfg01");
        if (entry.asInt)
            *entry.asInt = vuz::core::truncateSaturated<int>(value);
        else
            *entry.asFloat = value;
    }
    // This must follow the loop, which has just overwritten both factors. That is why a second
    // read does not compound: table values of 100 and 10 give 1000 every time.
    WORM_MAX_HP *= WORM_MAX_HP_MULTIPLE;
}

const char* const HERO_SPRITE = "data/2d/qel_all.bsprite";
const char* const INDICATOR_SPRITE = "data/2d/indicator.bsprite";
const char* const SHOOT_FIRE_SPRITE = "data/2d/qel_shoot_effect.bsprite";
const char* const HURT_SOUNDS[4] = {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5"};

// This kind falls in a gap of the ACTOR_ATTACK list, between 36 and 40. ProcessAttacks handles it
// apart from the body blows, without asking whether the hero can stand.
const int ATTACK_KIND_38 = 38;
const int STAND_GRACE_UPDATES = 3;
const float OFF_SCREEN_DRAG_MS = 3000.0f;
const unsigned REBIRTH_POINT_FRESH_MS = 300;
const int BARE_BUTTON_MODE = 7;
const int SUITED_BUTTON_MODE = 0;
const int REBIRTH_INIT_ANIM = 9;
const int SHOOT_FIRE_REST_ANIM = 5;
const int VEHICLE_STATE_ID = 10;
const float HANG_REBIRTH_LIFT = 20.0f;
const float HALF_PI = 1.57079632679f;

// Both key point conversions ask this one test, which keeps them exact inverses of each other. A
// line type added here changes both at once.
bool IsKeyPointLine(LINE_TYPE type)
{
    return type == LINE_TYPE_4 || type == LINE_TYPE_8 || type == LINE_TYPE_16;
}

// A player number outside 0..3 falls back to 0, which keeps the lookups in the four-entry
// animation tables in bounds.
int IndicatorIndex(int player)
{
    return player >= 0 && player < 4 ? player : 0;
}

} // namespace

// The owned part pointers have to start null, because the Init() call below runs ReleaseParts,
// which deletes whatever they hold.
CWorm::CWorm()
    : m_bWhipAgain(false), m_bWhipHit(false), m_bInvincibleAfterHurt(false), m_noStandFrames(0), m_msgPool(nullptr),
      m_bStartBare(false), m_bBare(false), m_bHurtable(false), m_bCollide(false), m_stateCounter(0.0f),
      m_slideTime(0.0f), m_bindReleaseTime(0.0f), m_lastAimTime(0.0f), m_offScreenTime(0.0f), m_shootTimer(0),
      m_pendingDamage(0), m_pendingHeal(0), m_invincibleTime(0.0f), m_bCanStand(true), m_groundFlags(2),
      m_hangLineType(0), m_bPreCanStand(false), m_preGroundFlags(0), m_groundLayer(0), m_prevGroundLayer(0),
      m_layerSwitchTimer(0), m_shootDir(0.0f, 0.0f), m_carrySpeedX(0.0f), m_speedOffsetLimit(0.0f),
      m_slopeDir(0.0f, 0.0f), m_bOnSlideGround(false), m_bFastSlide(false), m_fastSlideAccel(0.0f),
      m_fastSlideDir(0.0f, 0.0f), m_savedCarrySpeedX(0.0f), m_savedSpeedOffsetLimit(0.0f), m_bJumpKeyHeld(false),
      m_lastV(0.0f, 0.0f), m_maxFallTime(0.0f), m_frameStartPos(0.0f, 0.0f), m_activeTrigger(nullptr),
      m_footShape(nullptr), m_footShapeProperties(), m_bHanging(false), m_bCanHang(false), m_hurtFlag(false),
      m_bSafeStand(false), m_initAnim(-1), m_slideSlope(0.0f), m_slideFlat(0.0f), m_effects(nullptr),
      m_bulletShells(nullptr), m_indicator(nullptr), m_shootFire(nullptr), m_cutUpper(nullptr), m_cutLower(nullptr),
      m_bCut(false), m_bCutGone(false), m_cutSpeed(), m_subMachine(nullptr), m_bSuperJumpSound(false),
      m_fallRecoveryTime(0.0f)
{
    m_type = TQ_MESSAGE_TAG_WORM;
    Init();
}

CWorm::~CWorm()
{
    // Release leaves the current state before it frees the parts, so the state's Exit still finds
    // the hero whole.
    CWorm::Release();
}

CWorm* CWorm::CastPointer(CStateMachine* machine)
{
    // The file, line and function passed on are those of this wrapper, not of the code that called
    // it.
    return CActor::CastPointer<CWorm>(machine, TQ_MESSAGE_TAG_WORM, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

void CWorm::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    // One flag serves all heroes, as it is static. The return above comes before it is touched, so
    // a call made without the scripts does not count as a load.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadWormTuning);
}

// Called from the constructor, so it always runs as CWorm's own version. The tuning is refreshed
// first because the maximum health and the fall limit are copied from it here; a later change of
// the tuning does not reach these copies.
bool CWorm::Init()
{
    RefreshLua();
    m_maxHP = WORM_MAX_HP;
    m_footShape = nullptr;
    // Init runs once per hero; a second call starts from fresh parts.
    ReleaseParts();
    m_msgPool = new CMessagePool();
    m_effects = new CEffectManager();
    m_effects->Push(CEffect::TQ_EFFECT_BIG_SHOOT);
    m_effects->Push(CEffect::TQ_EFFECT_WHIP);
    m_bulletShells = new BulletShell();
    m_indicator = new AnimObject2D();
    m_indicator->m_playing = true;
    m_indicator->m_visible = true;
    m_shootFire = new AnimObject2D();
    // The muzzle fire stays hidden and stopped until StartShootFire raises both flags.
    m_shootFire->m_playing = false;
    m_shootFire->m_visible = false;
    m_subMachine = nullptr;
    m_initAnim = -1;
    // The lower right Y of the limit is the greatest downward speed. Update compares the speed
    // with the same constant to time a fall at full speed.
    m_vLimit.LowerRightCorner.Y = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
    return true;
}

bool CWorm::Init(const short* record)
{
    // This has to come first, since the lines below take their values from m_params.
    ReadParams(record);
    // Only the low four bits are the player number: a flags value of 35 (0x23) gives 3.
    m_statPlayer = m_params[RECORD_EX_FLAGS] & 15;
    vuz::core::position2df start;
    IActorLevel* level = IActorLevel::Current();
    // A start position given by the level overrides the present one and is also kept as the spawn
    // point for ResetToInitPos. Without one, neither the position nor the flag is changed here.
    if (level && level->GetStartPosition(start)) {
        m_spawnPos = vuz::core::vector2df(start.X, start.Y);
        SetPosition(start.X, start.Y, 0.0f);
        SetFlag(HERO_FLAG_START_POSITION);
    }
    // A record value of -1 means no player was given and becomes 0. Activate replaces the number
    // with the hero's slot in the level when it finds him there.
    m_playerIndex = m_params[RECORD_WORM_PLAYER_ID] == -1 ? 0 : m_params[RECORD_WORM_PLAYER_ID];
    // Only a value above zero starts him bare; 0 and -1 both mean suited. The choice is remembered
    // so that Reset can bring it back.
    m_bStartBare = m_params[RECORD_WORM_NAKED] > 0;
    SetBareState(m_bStartBare);
    m_bSuperJumpSound = false;
    return true;
}

// Needs the parts made by Init(), and reports failure when one is missing. It stops at the first
// failure and does not undo what was loaded before it.
bool CWorm::LoadRes()
{
    if (!TryLoad(HERO_SPRITE, false))
        return false;
    // When the level supplies a list of textures, only those names are requested; without a list
    // the request is "*". An empty list still counts as a list, so the second call is then
    // skipped.
    IActorLevel* level = IActorLevel::Current();
    const vuz::core::array<vuz::core::stringc>* names = level ? level->GetQelTexturesNames() : nullptr;
    if (names && !ASpriteManager::GetSingleton()->LoadSpriteImage(m_pSprite, *names))
        return false;
    if (!names && !ASpriteManager::GetSingleton()->LoadSpriteImage(m_pSprite, "*"))
        return false;
    if (!m_bulletShells || !m_bulletShells->Init())
        return false;
    if (!m_indicator || !m_indicator->TryLoad(INDICATOR_SPRITE, true))
        return false;
    if (!m_shootFire || !m_shootFire->TryLoad(SHOOT_FIRE_SPRITE, true))
        return false;
    return true;
}

// Goes back to the bare state the record asked for, whatever happened in play, and clears a start
// animation left by Rebirth.
void CWorm::Reset()
{
    SetBareState(m_bStartBare);
    m_initAnim = -1;
    CActor::Reset();
}

// Unlike Reset it leaves SetBareState alone, so the pad button mode is kept too, and it asks for
// start animation 9 instead of none.
void CWorm::Rebirth()
{
    // The bare state is kept.
    m_initAnim = REBIRTH_INIT_ANIM;
    CActor::Reset();
}

void CWorm::Activate()
{
    CActor::Activate();
    m_bOutOfPlay = false;
    m_weaponInfo.Reset();
    if (m_bulletShells)
        m_bulletShells->Reset();
    if (m_effects)
        m_effects->Reset();

    // The slot in the level's player list decides the index. If the hero is not in the list, the
    // number from his record stays.
    IActorLevel* level = IActorLevel::Current();
    if (level) {
        const int count = level->GetMainPlayerCount();
        for (int i = 0; i < count; ++i) {
            if (level->GetMainPlayer(i) == this) {
                m_playerIndex = i;
                break;
            }
        }
    }

    m_bHurtable = true;
    m_bCollide = true;
    m_stateCounter = 0.0f;
    m_lastAimTime = 0.0f;
    m_offScreenTime = 0.0f;
    m_pendingDamage = 0;
    m_invincibleTime = 0.0f;
    // Messages from before the activation are dropped, so an old attack cannot hurt him in his
    // first update.
    if (m_msgPool)
        m_msgPool->CleanMsgPool();
    m_playing = true;
    m_carrySpeedX = 0.0f;
    m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
    m_bOnSlideGround = false;
    // (0,1) stands for no slope; Update puts the same value back after every frame.
    m_slopeDir = vuz::core::vector2df(0.0f, 1.0f);
    m_bFastSlide = false;
    m_fastSlideAccel = 0.0f;
    m_fastSlideDir = vuz::core::vector2df(0.0f, 0.0f);
    m_groundLayer = 0;
    m_prevGroundLayer = 0;
    m_layerSwitchTimer = 0;
    m_bJumpKeyHeld = false;
    m_bHanging = false;
    m_bCanHang = true;
    m_bSafeStand = false;
    m_lastV = vuz::core::vector2df(0.0f, 0.0f);
    m_maxFallTime = 0.0f;
    ResetFrameStartPos();

    if (level && level->GetLinePhysics())
        level->GetLinePhysics()->AddActor(this, true, true);
    // The state change comes last, so that entering the first state finds all the fields above
    // already cleared and the hero known to the line physics.
    ChangeState(CWormStateInit::GetSingletonPtr());
}

void CWorm::InActivate()
{
    // Undoes the registration made in Activate; the two must stay paired, or the line physics
    // would go on holding a hero who is not in play.
    IActorLevel* level = IActorLevel::Current();
    if (level && level->GetLinePhysics())
        level->GetLinePhysics()->RemoveActor(this);
    CActor::InActivate();
}

bool CWorm::Release()
{
    if (m_currentState) {
        m_currentState->Exit(this);
        // Released once: a second Release finds no state to leave.
        m_currentState = nullptr;
    }
    ReleaseParts();
    return true;
}

// Each pointer is nulled after its delete, and deleting null does nothing, so this may run any
// number of times. Init(), Release and the destructor rely on that.
void CWorm::ReleaseParts()
{
    delete m_msgPool;
    m_msgPool = nullptr;
    delete m_effects;
    m_effects = nullptr;
    delete m_bulletShells;
    m_bulletShells = nullptr;
    delete m_indicator;
    m_indicator = nullptr;
    delete m_shootFire;
    m_shootFire = nullptr;
    delete m_cutUpper;
    m_cutUpper = nullptr;
    delete m_cutLower;
    m_cutLower = nullptr;
}

// Box2D frees the shapes together with their body, so the shape pointers are only cleared, never
// destroyed one by one. Without a world the pointers are simply dropped.
void CWorm::DestroyPhysics(b2World* world)
{
    if (m_body && world)
        world->DestroyBody(m_body);
    m_body = nullptr;
    m_shape = nullptr;
    m_footShape = nullptr;
}

// The point by which the hero rests on a line. For line types 4, 8 and 16 it lies above his
// position: with an offset of 10 and a Y of 200 it is at 190. For other types it is the position
// itself.
vuz::core::position2df CWorm::GetKeyPoint(LINE_TYPE type)
{
    const float lift = IsKeyPointLine(type) ? static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE) : 0.0f;
    return vuz::core::position2df(m_pos.X, m_pos.Y - lift);
}

// The inverse of GetKeyPoint: with an offset of 10, a key point at Y 190 gives an actor position
// of 200. The point is taken by value, so the caller's copy is untouched.
vuz::core::position2df CWorm::ConvertKeyPoint2ActorPoint(LINE_TYPE type, vuz::core::position2df point)
{
    if (IsKeyPointLine(type))
        point.Y += static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE);
    return point;
}

void CWorm::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // Messages to an inactive or out-of-play hero are dropped, not kept for later. Accepted ones
    // last until the pool is emptied in Update.
    if (m_bActive && !m_bOutOfPlay && m_msgPool)
        m_msgPool->ReceiveMsg(pack);
}

void CWorm::AddAttacker(CActor* attacker, int damage, int kind)
{
    if (!m_bActive || m_bOutOfPlay)
        return;
    // The layout is a contract with GetAttackerInfo and ProcessAttacks: param1 is the kind, param2
    // the damage, and sub 1 is what the attack lookups ask for. The sender is a bare pointer, so
    // the attacker must live until the pool is emptied.
    TQ_MESSAGE_PACK pack;
    pack.tag = attacker ? attacker->GetType() : TQ_MESSAGE_TAG_NO_ATTACKER;
    pack.sub = 1;
    pack.param1 = kind;
    pack.param2 = damage;
    pack.sender = attacker;
    ReceiveMsg(pack);
}

void CWorm::AddAttacker(const AttackerInfo& info)
{
    AddAttacker(info.attacker, info.damage, info.kind);
}

// The result refers to one member that the next call overwrites, so copy it before asking for
// another index. With no such message it is a default AttackerInfo, not the previous answer.
const AttackerInfo& CWorm::GetAttackerInfo(int index)
{
    TQ_MESSAGE_PACK* pack = m_msgPool ? m_msgPool->GetMsg(index, TQ_MESSAGE_TAG_ANY_ENEMY, 1) : nullptr;
    if (pack) {
        m_attacker.attacker = static_cast<CActor*>(pack->sender);
        m_attacker.damage = pack->param2;
        m_attacker.kind = pack->param1;
    } else {
        m_attacker = AttackerInfo();
    }
    return m_attacker;
}

bool CWorm::HasAttacker()
{
    return GetFirstMsg(TQ_MESSAGE_TAG_ANY_ENEMY, 1) != nullptr;
}

void CWorm::AddTrigger(CTrigger* trigger)
{
    if (!m_bActive || !trigger)
        return;
    // A trigger carries neither kind nor damage, hence the -1 in both parameters. The out-of-play
    // check is left to ReceiveMsg.
    TQ_MESSAGE_PACK pack;
    pack.tag = trigger->m_tag;
    pack.sub = trigger->m_sub;
    pack.param1 = -1;
    pack.param2 = -1;
    pack.sender = trigger;
    ReceiveMsg(pack);
}

bool CWorm::HasTrigger(TQ_MESSAGE_TAG tag)
{
    // The -1 has all bits set, where attack lookups pass 1, so the trigger's sub value does not
    // narrow the search.
    return GetFirstMsg(tag, -1) != nullptr;
}

// The cast is unchecked, so the tag must be one that only triggers send. An enemy tag would turn
// an actor pointer into a CTrigger pointer.
CTrigger* CWorm::GetTrigger(int index, TQ_MESSAGE_TAG tag)
{
    TQ_MESSAGE_PACK* pack = m_msgPool ? m_msgPool->GetMsg(index, tag, -1) : nullptr;
    return pack ? static_cast<CTrigger*>(pack->sender) : nullptr;
}

void CWorm::SendMsg(CActor* target, TQ_MESSAGE_PACK& pack)
{
    if (target)
        target->ReceiveMsg(pack);
}

// Do not keep the returned pointer beyond the current update, because the pool is emptied there.
TQ_MESSAGE_PACK* CWorm::GetFirstMsg(TQ_MESSAGE_TAG tag, int subMask)
{
    return m_msgPool ? m_msgPool->GetMsg(0, tag, subMask) : nullptr;
}

// Takes no health itself. It replaces the pending damage instead of adding to it: with 30 still
// pending, a call with 20 leaves 20. ProcessAttacks therefore calls it only when nothing is
// pending.
void CWorm::SetHurt(int damage, const char* sound)
{
    m_pendingDamage = damage;
    if (!sound)
        return;
    // The text is compared, not the pointer, so any string equal to the marker picks one of the
    // four sounds.
    if (std::strcmp(sound, RANDOM_HURT_SOUND) == 0)
        sound = HURT_SOUNDS[Math::Rand() % 4];
    playSound(sound, false, true, true, 0);
}

// Besides running out of health, the hero dies by falling out of the level. The top of his box
// must be below the bottom edge, so he has to be out entirely: with the edge at 1000, a top at
// 1000 still lives and 1001 does not.
bool CWorm::IsDead()
{
    if (CActor::IsDead())
        return true;
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    level->GetLevelArea(left, top, right, bottom);
    return static_cast<float>(GetActorColBoxInWorld().UpperLeftCorner.Y) > bottom;
}

bool CWorm::IsDieAnimNeeded()
{
    // A hero who fell out of the level with health left is dead by IsDead but gets false here.
    return m_hp < 1;
}

bool CWorm::IsFlyAway()
{
    return m_currentState == CWormStateExit::GetSingletonPtr() && HasEnded() && !m_visible;
}

void CWorm::ResetToInitPos()
{
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
}

void CWorm::ResetFrameStartPos()
{
    m_frameStartPos = vuz::core::vector2df(m_pos.X, m_pos.Y);
}

void CWorm::AdjustPositionByActor(CActor* vehicle)
{
    // Any other vehicle, or none, leaves the position as it is.
    if (!vehicle || vehicle->GetType() != TQ_MESSAGE_TAG_SUBMARINE)
        return;
    SetPosition(vehicle->m_pos.X + WORM_SUBMARINE_STAND_OFFSET_X, vehicle->m_pos.Y + WORM_SUBMARINE_STAND_OFFSET_Y,
                0.0f);
}

// The states are shared singletons, so comparing pointers is enough to know which one the hero is
// in.
bool CWorm::IsIdleOnGround() const
{
    return m_currentState == CWormStateWait::GetSingletonPtr() || m_currentState == CWormStateRun::GetSingletonPtr() ||
           m_currentState == CWormStateSquat::GetSingletonPtr();
}

bool CWorm::IsFaceToThis(float x, float)
{
    // Both comparisons are strict, so a point at exactly his own X is not faced from either side.
    // The Y is ignored.
    return (m_bFaceRight && x > m_pos.X) || (!m_bFaceRight && x < m_pos.X);
}

// The button mode belongs to the level, so changing the hero's state also changes the pad's
// buttons. Without a level only the flag changes.
void CWorm::SetBareState(bool bare)
{
    m_bBare = bare;
    if (IActorLevel* level = IActorLevel::Current())
        level->SetPadButtonMode(bare ? BARE_BUTTON_MODE : SUITED_BUTTON_MODE);
}

// Fills the caller's structure and returns it, or returns null when no point may be taken now.
// Forcing skips the checks on state and footing, but not those for a missing structure or an
// inactive hero.
MAINPLAYER_REBIRTH_POINT* CWorm::CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool force)
{
    if (!point || !m_bActive)
        return nullptr;
    if (!force) {
        CWormState* state = dynamic_cast<CWormState*>(m_currentState);
        if (!state || !state->CanCreateCheckPoint(this))
            return nullptr;
        // Update clears this flag at its start, so it must be raised again in each frame. Without
        // it two cases still pass: hanging on a line with almost no vertical speed, and the
        // vehicle state.
        if (!m_bSafeStand) {
            // A line, not a pulley: the pulley is the actor the hero hangs on.
            if (m_bHanging && !m_boundActor && std::fabs(m_v.Y) < 0.01f) {
                point->time = FrameCurrentTime();
                point->x = m_pos.X;
                // A hanging hero's point is set 20 higher than he is, so 500 becomes 480; the
                // other cases use REBIRTH_LIFT.
                point->y = m_pos.Y - HANG_REBIRTH_LIFT;
                return point;
            }
            if (state->m_stateId != VEHICLE_STATE_ID)
                return nullptr;
        }
    }
    point->time = FrameCurrentTime();
    point->x = m_pos.X;
    point->y = m_pos.Y - REBIRTH_LIFT;
    return point;
}

// Moves health by half a point per millisecond, fractions dropped, so that the bar slides instead
// of jumping. At 33 ms the step is 16: 100 points of damage take six updates of 16 and a seventh
// of 4. Healing goes first, and the damage is then taken from the healed value.
void CWorm::ApplyPendingHealth(float ms)
{
    const int step = static_cast<int>(ms * 0.5f);
    if (m_pendingHeal > 0) {
        const int n = step < m_pendingHeal ? step : m_pendingHeal;
        m_pendingHeal -= n;
        SetHP(GetHP() + n);
    }
    if (m_pendingDamage > 0) {
        const int n = step < m_pendingDamage ? step : m_pendingDamage;
        m_pendingDamage -= n;
        SetHP(GetHP() - n);
    }
}

// Times here are in seconds, so the frame's milliseconds are divided by 1000. Only the first enemy
// message is looked at, and one that fits neither case below stays in the pool until Update
// empties it.
void CWorm::ProcessAttacks(float ms)
{
    if (m_invincibleTime > 0.0f)
        m_invincibleTime -= ms / 1000.0f;
    // Read after the countdown, so an attack can hurt again in the very update in which the
    // protection runs out.
    const bool invincible = m_invincibleTime > 0.0f;
    TQ_MESSAGE_PACK* attack = GetFirstMsg(TQ_MESSAGE_TAG_ANY_ENEMY, 1);
    if (!attack || invincible)
        return;
    // This kind hurts a standing hero too. The protection set here is what the second case tests
    // again.
    if (attack->param1 == ATTACK_KIND_38 && m_pendingDamage == 0) {
        SetHurt(attack->param2, RANDOM_HURT_SOUND);
        m_invincibleTime = static_cast<float>(WORM_INVINCIBLE_TIME);
    }
    const bool bodyBlow = attack->param1 == ACTOR_ATTACK_DOGHOP || attack->param1 == ACTOR_ATTACK_CROWATTACK ||
                          attack->param1 == ACTOR_ATTACK_GENERAL;
    // Body blows are taken here only while he cannot stand, is in no submarine and has no damage
    // still draining. The hurt is noted before the attacker is told.
    if (!IsCanStand() && !(m_invincibleTime > 0.0f) && bodyBlow && !m_subMachine && m_pendingDamage == 0) {
        SetHurt(attack->param2, RANDOM_HURT_SOUND);
        CWormStateHurt::TellThrower(this, static_cast<CActor*>(attack->sender));
        m_invincibleTime = static_cast<float>(WORM_INVINCIBLE_TIME);
    }
}

// The sides of the view hold the hero at once, but above or below it he may stay away for three
// seconds. Nothing is enforced while the camera zooms or is free.
void CWorm::KeepInView(float ms)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || level->IsCameraZooming() || level->IsCameraFree())
        return;
    const vuz::core::rectf view = level->GetCameraRect();
    float x = m_pos.X;
    float y = m_pos.Y;
    bool drag = false;
    // With the right edge at 800, an X of 850 becomes 800.
    if (x > view.LowerRightCorner.X) {
        x = view.LowerRightCorner.X;
        drag = true;
    } else if (x < view.UpperLeftCorner.X) {
        x = view.UpperLeftCorner.X;
        drag = true;
    }
    if (y < view.UpperLeftCorner.Y || y > view.LowerRightCorner.Y) {
        if (level->IsInCamera(this)) {
            drag = true;
        } else {
            // The time adds up over updates and returns to zero only once his Y is back within the
            // view.
            m_offScreenTime += ms;
            if (m_offScreenTime >= OFF_SCREEN_DRAG_MS) {
                drag = true;
                const unsigned taken = level->GetRebirthPointTime(m_playerIndex);
                const unsigned now = FrameCurrentTime();
                // A time of 0 means no point was taken. The times are unsigned, so the test for
                // taken <= now must come before the subtraction, which would otherwise wrap to a
                // huge number. Taken at 5000 and read at 5200, the point is 200 ms old and used;
                // from 300 ms on he keeps his own height.
                if (taken != 0 && taken <= now && now - taken < REBIRTH_POINT_FRESH_MS) {
                    const vuz::core::vector2df point = level->GetRebirthPoint(m_playerIndex);
                    x = point.X;
                    y = point.Y;
                }
            }
        }
    } else {
        m_offScreenTime = 0.0f;
    }
    if (drag)
        Drag(x, y);
}

// The order matters: health and attacks first, then the base actor's update, then the camera
// limits on the moved position, and last the clearing of what this frame used up.
void CWorm::Update()
{
    if (m_bOutOfPlay)
        return;
    // Placed before the check for the ending level, so the cooldown runs down there as well.
    if (gun1CoolDown > 0)
        --gun1CoolDown;
    IActorLevel* level = IActorLevel::Current();
    if (level && level->GetLevelType() == LEVEL_TYPE_ENDING)
        return;
    const float ms = static_cast<float>(FrameIntervalTime());

    m_bSafeStand = false;
    m_weaponInfo.Refill();
    ApplyPendingHealth(ms);
    // The invincibility countdown sits inside ProcessAttacks, so it stands still while the hero is
    // not hurtable.
    if (m_bHurtable)
        ProcessAttacks(ms);
    // Taken before the base update, so it holds where he stood before this frame's movement.
    ResetFrameStartPos();

    // Sliding begins only with real contact, but once begun it survives on the look-ahead flags
    // alone. This bridges short gaps between a slide's pieces.
    m_bOnSlideGround = (m_groundFlags & PHY_BOX_TYPE_SLIDE_DOWN) != 0 ||
                       (m_bOnSlideGround && (m_preGroundFlags & PHY_BOX_TYPE_SLIDE_DOWN) != 0);
    if (((m_groundFlags | m_preGroundFlags) & PHY_BOX_TYPE_SLIDE_DOWN) == 0)
        m_slideTime = 0.0f;

    if (m_bCut)
        UpdateCutByCentipede(ms);
    if (m_shootFire)
        m_shootFire->Update(ms);
    CActor::Update();
    KeepInView(ms);
    // Only now, after the base update has had its chance to read them, are the messages thrown
    // away.
    if (m_msgPool)
        m_msgPool->CleanMsgPool();

    // Cleared after use, so contacts have to set them again before the next Update or he counts as
    // off the ground.
    m_groundFlags = 0;
    m_preGroundFlags = 0;
    m_slopeDir = vuz::core::vector2df(0.0f, 1.0f);
    // While a fast slide lasts, its acceleration and direction carry over to the next frame.
    if (!m_bFastSlide) {
        m_fastSlideAccel = 0.0f;
        m_fastSlideDir = vuz::core::vector2df(0.0f, 0.0f);
    }

    // The old count is compared and then raised: starting from 0, four updates see 0 to 3 and
    // pass, and the fifth sees 4 and takes standing away. A brief loss of contact therefore does
    // not make him fall.
    if (m_noStandFrames++ > STAND_GRACE_UPDATES) {
        m_bCanStand = false;
        m_bPreCanStand = false;
        m_noStandFrames = 0;
    }
    if (m_layerSwitchTimer > 0) {
        // Held at zero before it is narrowed to eight bits: 10 left and a frame of 33 ms gives
        // -23, stored as 0.
        const float left = static_cast<float>(m_layerSwitchTimer) - ms;
        m_layerSwitchTimer = static_cast<std::int8_t>(left > 0.0f ? left : 0.0f);
    }

    m_lastV = m_v;
    // Measures an unbroken stretch at full falling speed; a single slower update starts it over.
    if (m_v.Y >= static_cast<float>(WORM_MAX_FALL_SPEED_Y))
        m_maxFallTime += ms;
    else
        m_maxFallTime = 0.0f;

    if (m_effects)
        m_effects->Update(ms);
    if (m_bulletShells)
        m_bulletShells->Update(ms);
    UpdateIndicator(ms);
}

// Drawn from back to front. The effects and the cut halves do not depend on the blinking, so they
// show even when the hero himself is hidden.
void CWorm::Draw()
{
    if (!m_bActive || m_bOutOfPlay)
        return;
    IActorLevel* level = IActorLevel::Current();
    if (level && level->GetLevelType() == LEVEL_TYPE_ENDING)
        return;
    DrawIndicator();
    if (m_shootFire && m_shootFire->m_visible)
        m_shootFire->Draw();
    if (m_bulletShells)
        m_bulletShells->Draw();
    // While invincible the hero shows and hides in turn every tenth of a second.
    const bool hidden = m_invincibleTime > 0.0f && m_bHurtable && static_cast<int>(m_invincibleTime * 10.0f) % 2 == 0;
    // With 1.25 s left the number is 12, even, and he is hidden; with 1.15 s it is 11 and he
    // shows.
    if (!hidden)
        CActor::Draw();
    if (m_effects)
        m_effects->Draw();
    if (m_bCut) {
        if (m_cutUpper)
            m_cutUpper->Draw();
        if (m_cutLower)
            m_cutLower->Draw();
    }
}

void CWorm::StartShootFire()
{
    if (!m_shootFire)
        return;
    m_shootFire->m_visible = true;
    m_shootFire->m_playing = true;
}

void CWorm::EndShootFire()
{
    if (!m_shootFire)
        return;
    m_shootFire->m_visible = false;
    m_shootFire->m_playing = false;
    // StartShootFire only raises the flags, so the rest animation is set here to keep the next
    // shot from picking up the old one where it stopped.
    m_shootFire->SetAnimation(SHOOT_FIRE_REST_ANIM, 1, true);
}

// In view, the hero gets an upright ring at his position. Out of view, he gets an arrow on the
// view's edge that points towards him. A missing level counts as in view.
void CWorm::UpdateIndicator(float ms)
{
    if (!m_indicator)
        return;
    IActorLevel* level = IActorLevel::Current();
    const int index = IndicatorIndex(m_playerIndex);
    RenderFX* fx = m_indicator->GetRenderFX();
    if (!level || level->IsInCamera(this)) {
        m_indicator->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
        // Takes back the turn that the arrow may have left behind.
        fx->SetRotate(vuz::core::quaternion());
        m_indicator->SetAnimation(WORM_INDICATOR_RING_ANIM_ID[index], -1, false);
    } else {
        const vuz::core::rectf view = level->GetCameraRect();
        const float cx = (view.UpperLeftCorner.X + view.LowerRightCorner.X) / 2.0f;
        const float cy = (view.UpperLeftCorner.Y + view.LowerRightCorner.Y) / 2.0f;
        const float halfW = (view.LowerRightCorner.X - view.UpperLeftCorner.X) / 2.0f;
        const float halfH = (view.LowerRightCorner.Y - view.UpperLeftCorner.Y) / 2.0f;
        const float dx = m_pos.X - cx;
        const float dy = m_pos.Y - cy;
        // The ray from the view's centre leaves through the edge it meets first.
        float scale = 1.0f;
        if (dx != 0.0f || dy != 0.0f) {
            // For a view of 800 by 480 and a hero 800 right and 240 below its centre, sx is 0.5
            // and sy is 1. The smaller one wins, and the arrow sits 400 right and 120 below, on
            // the right edge.
            const float sx = dx != 0.0f ? halfW / std::fabs(dx) : 1e30f;
            const float sy = dy != 0.0f ? halfH / std::fabs(dy) : 1e30f;
            scale = sx < sy ? sx : sy;
        }
        const float ex = cx + dx * scale;
        const float ey = cy + dy * scale;
        m_indicator->m_pos = vuz::core::vector3df(ex, ey, 0.0f);
        // The arrow rests pointing down the screen.
        const float half = (std::atan2(dy, dx) - HALF_PI) / 2.0f;
        // A quaternion about Z takes the sine and cosine of half the angle. For a hero straight
        // below, the angle is 90 - 90 = 0 degrees and the arrow is not turned; to the right it is
        // -90, so the half is -45.
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
        // The pivot is the arrow's own position, so that it turns in place instead of swinging
        // round another point.
        fx->m_pivotX = ex;
        fx->m_pivotY = ey;
        m_indicator->SetAnimation(WORM_INDICATOR_ARROW_ANIM_ID[index], -1, false);
    }
    m_indicator->Update(ms);
}

void CWorm::DrawIndicator()
{
    if (!m_indicator || !m_indicator->m_pSprite)
        return;
    IActorLevel* level = IActorLevel::Current();
    // With one player the ring would tell nothing, so it is drawn only when there are several. The
    // arrow is drawn in either case.
    const bool several = level && level->GetMainPlayerCount() > 1;
    const bool arrow = m_indicator->m_curAnim == WORM_INDICATOR_ARROW_ANIM_ID[IndicatorIndex(m_playerIndex)];
    if (several || arrow)
        m_indicator->Draw();
}
