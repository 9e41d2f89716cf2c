/*
 * Runs a thrown blob: its setup, ground contact, damage to heroes and the flags that take it in
 * and out of play. Activate() puts it at its spawn point in state Init, from where the states
 * carry it through falling and landing. CheckCollision() reports the landing to them through
 * m_bLanded, and the falling state calls Attack(). m_bRemoved marks a blob out of play; it also
 * answers IsDead(), so it must be false before a throw can start.
 */
#include "ai/thorn/exudant/CExudant.h"

#include "ai/framework/ActorReset.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/exudant/CExudantStateInit.h"
#include "common/runtime/Root.h"

float EXUDANT_VENOM_SPEED_X = 0.0f;
float EXUDANT_VENOM_SPEED_X1 = 0.0f;
float EXUDANT_VENOM_SPEED_X2 = 0.0f;
float EXUDANT_EGG_SPEED_X = 0.0f;
float EXUDANT_EGG_SPEED_X1 = 0.0f;
float EXUDANT_EGG_SPEED_X2 = 0.0f;
float EXUDANT_ACCELERATE_Y = 0.0f;
float EXUDANT_ACCELERATE_Y_QUEEN = 0.0f;
float EXUDANT_VENOM_SPPED_X_QUEEN = 0.0f;
float EXUDANT_VENOM_SPPED_Y1_QUEEN = 0.0f;
float EXUDANT_VENOM_SPPED_Y2_QUEEN = 0.0f;

namespace {

const char* const EXUDANT_TUNING_TABLE = "exudant_params";
const char* const EXUDANT_MAX_HP_KEY = "EXUDANT";

// A value is read only if it has a row here; a tuning global without one stays 0.
void ReadExudantTuning()
{
    const struct
    {
        const char* key;
        float* value;
    } keys[] = {
        {"EXUDANT_VENOM_SPEED_X", &EXUDANT_VENOM_SPEED_X},
        {"EXUDANT_VENOM_SPEED_X1", &EXUDANT_VENOM_SPEED_X1},
        {"EXUDANT_VENOM_SPEED_X2", &EXUDANT_VENOM_SPEED_X2},
        {"EXUDANT_EGG_SPEED_X", &EXUDANT_EGG_SPEED_X},
        {"EXUDANT_EGG_SPEED_X1", &EXUDANT_EGG_SPEED_X1},
        {"EXUDANT_EGG_SPEED_X2", &EXUDANT_EGG_SPEED_X2},
        {"EXUDANT_ACCELERATE_Y", &EXUDANT_ACCELERATE_Y},
        {"EXUDANT_ACCELERATE_Y_QUEEN", &EXUDANT_ACCELERATE_Y_QUEEN},
        {"EXUDANT_VENOM_SPPED_X_QUEEN", &EXUDANT_VENOM_SPPED_X_QUEEN},
        {"EXUDANT_VENOM_SPPED_Y1_QUEEN", &EXUDANT_VENOM_SPPED_Y1_QUEEN},
        {"EXUDANT_VENOM_SPPED_Y2_QUEEN", &EXUDANT_VENOM_SPPED_Y2_QUEEN},
    };
    for (const auto& k : keys)
        *k.value = getConfigValue<float>(k.key, EXUDANT_TUNING_TABLE);
}

} // namespace

CExudant::CExudant() : m_pTimer(nullptr), m_bLanded(false), m_kind(KIND_VENOM), m_vulnus(nullptr), m_launchDelay(0)
{
    m_type = TQ_MESSAGE_TAG_EXUDANT;
    m_classId = CLASS_ID;
}

CExudant::~CExudant()
{
    CExudant::Release();
}

CExudant* CExudant::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CExudant>(machine, TQ_MESSAGE_TAG_EXUDANT, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CExudant::LoadRes()
{
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true);
}

bool CExudant::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // Only bit 0 counts: FLAGS 3 faces right, FLAGS 2 does not. m_params is read after the
    // framework's Init has accepted the record.
    m_spawnFaceRight = (m_params[ChildRecord::FIELD_FLAGS] & 1) != 0;
    return Init();
}

bool CExudant::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    RefreshLua();
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

void CExudant::Reset()
{
    ResetKeepingHPFlagsAndPlay(*this);
}

void CExudant::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point) || !(other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND))
        return;
    // A normal with negative y points up, so the ground is below. A wall contact, normal (1, 0),
    // gives false and leaves the velocity alone.
    m_bLanded = point->normal.y < 0.0f;
    if (m_bLanded)
        SetV(0.0f, 0.0f);
    // Moves the blob out of the ground along the normal: separation -2 with normal (0, -1) changes
    // y by -2, which is 2 up.
    SetPosition(m_pos.X - point->separation * point->normal.x, m_pos.Y - point->separation * point->normal.y, 0.0f);
}

// Leaves velocity, acceleration and m_bRemoved as they are. The thrower's motion therefore
// survives, but a blob still marked removed stays in state Init. The venom animation is only a
// start value; the falling state picks the one for m_kind.
void CExudant::Activate()
{
    m_bActive = true;
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
    SetFace2(m_spawnFaceRight);
    m_drawFlags = m_bFaceRight ? 1 : 0;
    SetCurrentFrameID(0);
    SetAnimation(ANIM_VENOM, -1, true);
    SetHP(m_maxHP);
    m_visible = true;
    m_playing = true;
    CleanAttackerInfo();
    ChangeState(CExudantStateInit::GetSingletonPtr());
}

bool CExudant::CheckActivate(float, float)
{
    return !m_bRemoved;
}

bool CExudant::CheckInActivate(float cx, float cy)
{
    const bool done = CActor::CheckInActivate(cx, cy);
    if (done) {
        m_playing = false;
        m_visible = false;
        // Makes CheckActivate() refuse the blob and keeps state Init from letting it fall until
        // the flag is cleared.
        m_bRemoved = true;
    }
    return done;
}

void CExudant::RefreshLua()
{
    // One flag for the whole class, not one per blob, since the values read are globals.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, EXUDANT_MAX_HP_KEY, loaded, ReadExudantTuning);
}

void CExudant::ResetActorState()
{
    ChangeState(CExudantStateInit::GetSingletonPtr());
}

bool CExudant::IsCollisionWithHero(int i)
{
    if (m_kind != KIND_VENOM)
        return false;
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetMainPlayer(i) : nullptr;
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

// At most one hero is hurt per call, the lowest index first: if players 0 and 1 both overlap, only
// 0 is. An egg gets false for each player and hurts nobody.
bool CExudant::Attack()
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        if (!IsCollisionWithHero(i))
            continue;
        CActor* hero = level->GetMainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The hero sets the damage himself through GetDamageFrom(); an actor that is no
        // IMainPlayer is still given the attacker, with damage 0.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_SWARM) : 0, ACTOR_ATTACK_SWARM);
        return true;
    }
    return false;
}
