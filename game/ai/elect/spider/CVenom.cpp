/*
 * Runs a venom drop that is used again and again: m_bRemoved marks it as free, and Activate() puts
 * it back at its spawn point with full HP in the Init state. Contacts raise m_bLanded in
 * CheckCollision(), and the falling state polls that flag together with Attack(). Update() puts
 * m_fAngle on the sprite before the framework's update runs.
 */
#include "ai/elect/spider/CVenom.h"

#include "ai/elect/HeroContact.h"
#include "ai/elect/SpriteTurn.h"
#include "ai/elect/spider/CVenomStateFall.h"
#include "ai/elect/spider/CVenomStateInit.h"
#include "ai/elect/spider/GroundLanding.h"
#include "ai/framework/ActorReset.h"
#include "ai/framework/ClassTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/Root.h"

#include <cmath>

float VENOM_G = 0.0f;

namespace {

const char* const VENOM_TUNING_TABLE = "elect_elements_params";
const char* const VENOM_MAX_HP_KEY = "VENOM";

void ReadVenomTuning()
{
    VENOM_G = getConfigValue<float>("VENOM_G", VENOM_TUNING_TABLE);
}

} // namespace

CVenom::CVenom() : m_pTimer(nullptr), m_bLanded(false), m_fAngle(0.0f), m_fStartVX(0.0f), m_fStartVY(0.0f)
{
    m_type = TQ_MESSAGE_TAG_VENOM;
    m_classId = CLASS_ID;
}

CVenom::~CVenom()
{
    CVenom::Release();
}

CVenom* CVenom::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CVenom>(machine, TQ_MESSAGE_TAG_VENOM, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CVenom::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_pTimer = Root::GetSingleton() ? Root::GetSingleton()->m_timer : nullptr;
    m_playing = true;
    return true;
}

bool CVenom::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    // Bit 0 alone decides: flags of 3 face right, flags of 2 face left.
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    // Runs even when the load failed, so speeds, tuning and timer are set either way; the result
    // still reports the failure.
    Init();
    return loaded;
}

bool CVenom::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_SPLASH;
}

void CVenom::Reset()
{
    ResetKeepingHPFlagsAndPlay(*this);
}

void CVenom::RefreshLua()
{
    // Static, and so shared by the drops, because the tuning it guards is one global and not a
    // value per drop.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, VENOM_MAX_HP_KEY, loaded, ReadVenomTuning);
}

void CVenom::ResetActorState()
{
    ChangeState(CVenomStateInit::GetSingletonPtr());
}

void CVenom::Activate()
{
    m_bActive = true;
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
    SetFace2(m_spawnFaceRight);
    SetHP(m_maxHP);
    m_playing = true;
    m_visible = true;
    CleanAttackerInfo();
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CVenomStateInit::GetSingletonPtr());
}

bool CVenom::CheckActivate(float, float)
{
    return !m_bRemoved;
}

bool CVenom::CheckInActivate(float cx, float cy)
{
    if (!CActor::CheckInActivate(cx, cy))
        return false;
    // From here on CheckActivate() refuses the drop, until m_bRemoved is lowered again.
    m_playing = false;
    m_visible = false;
    m_bRemoved = true;
    return true;
}

void CVenom::Update()
{
    if (m_bActive)
        TurnSpriteAboutItself(*this, m_fAngle);
    CActor::Update();
}

void CVenom::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // The flag is written only for a contact that counted, so an ignored one cannot wipe out a
    // landing already noted.
    bool landed = false;
    if (LandOnGround(*this, other, point, landed))
        m_bLanded = landed;
}

bool CVenom::Attack()
{
    return HurtFirstTouchedHero(*this, ACTOR_ATTACK_VENOM);
}

void CVenom::AimAlongFlight()
{
    // Without vertical speed the division below has no meaning, so the tilt stays as it is.
    if (m_v.Y == 0.0f)
        return;
    // Straight down gives 0; 60 right and 120 down give -atan(0.5), about -0.46. Against a tilt of
    // 1.3 that truncates to 0, below 1, and is taken; against 0.8 both truncate to 0 and the tilt
    // stays.
    const float aim = -std::atan(m_v.X / m_v.Y);
    // Whole radians: a tilt under one radian is kept.
    if (std::fabs(std::trunc(aim)) < std::fabs(std::trunc(m_fAngle)))
        m_fAngle = aim;
}
