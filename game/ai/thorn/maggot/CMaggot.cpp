/*
 * Runs the grub's life: it takes hits, throws blobs and switches the level over when it dies. The
 * states decide when CheckAttack and Attack are called; Attack prepares all the blobs at once, and
 * CheckActivate then launches those whose delay on the maggot's own clock has passed.
 * CheckInActivate notes the end of the death burst in m_bDeathThrowDone, on which the dead state
 * takes the maggot out of play. Destroy is called again on each CheckActivate of a dead maggot, so
 * its changes have to bear repetition.
 */
#include "ai/thorn/maggot/CMaggot.h"

#include "ai/framework/ActorReset.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/maggot/CMaggotStateInit.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"

float MAGGOT_HURT_TIME = 0.0f;
float MAGGOT_ATTACK_RANGE = 0.0f;

namespace {

const char* const MAGGOT_TUNING_TABLE = "maggot_params";
const char* const MAGGOT_MAX_HP_KEY = "MAGGOT";
const char* const MAGGOT_HIT_SOUND = "SFX/BLACKMONSTER";
const char* const THROW_SOUND = "SFX/BUBBLES3";
// px/s^2 once it has touched level geometry.
const float GROUND_BOUNCE_GRAVITY = 2000.0f;

// The classes its death changes.
enum LevelClass
{
    CLASS_MAGGOT_PLATFORM = 69,
    CLASS_VULNUS = 70,
    CLASS_QUEEN = 72,
    CLASS_QUEEN_PLATFORM = 73,
    CLASS_LUCENCY_WALL = 101,
    CLASS_SLIDE_PLATFORM = 102,
};

void ReadMaggotTuning()
{
    MAGGOT_HURT_TIME = getConfigValue<float>("MAGGOT_HURT_TIME", MAGGOT_TUNING_TABLE);
    MAGGOT_ATTACK_RANGE = getConfigValue<float>("MAGGOT_ATTACK_RANGE", MAGGOT_TUNING_TABLE);
}

// What the maggot's death does to one actor of the level.
void ApplyDeath(CActor& actor)
{
    switch (actor.m_classId) {
    case CLASS_MAGGOT_PLATFORM:
        actor.SetHP(0);
        break;
    case CLASS_VULNUS:
    // Both are put back into play by clearing the removed flag; their hit points are not touched.
    case CLASS_QUEEN_PLATFORM:
        actor.m_bRemoved = false;
        break;
    case CLASS_QUEEN:
        // Filled only from 0 or below, so a repeated run leaves a wounded queen alone: 5 of 20
        // stays 5.
        if (actor.GetHP() <= 0)
            actor.SetHP(actor.GetMaxHP());
        break;
    case CLASS_LUCENCY_WALL:
        actor.m_bRemoved = true;
        break;
    case CLASS_SLIDE_PLATFORM:
        // One already playing is skipped, so later runs do not show it again or undo its removal.
        if (!actor.m_playing) {
            actor.m_playing = true;
            actor.m_visible = true;
            actor.m_bRemoved = false;
        }
        break;
    default:
        break;
    }
}

} // namespace

CMaggot::CMaggot()
    : m_pTimer(nullptr), m_hurtTime(0.0f), m_bGroundContact(true), m_time(0), m_throwTime(0), m_bThrowing(false),
      m_bDeathThrow(false), m_bDeathThrowDone(false)
{
    m_type = TQ_MESSAGE_TAG_MAGGOT;
    m_classId = CLASS_ID;
    // Named with its class, since a virtual call from a constructor would not reach an override
    // further down anyway.
    CMaggot::Init();
}

CMaggot::~CMaggot()
{
    CMaggot::Release();
}

CMaggot* CMaggot::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMaggot>(machine, TQ_MESSAGE_TAG_MAGGOT, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CMaggot::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

bool CMaggot::Init(const short* record)
{
    // Only the class sprite here: the blobs, built by the loader's LoadRes,
    // take the facing read below.
    ReadParams(record);
    const bool loaded = CActor::LoadRes();
    // Has to follow ReadParams, which fills m_params.
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    Init();
    return loaded;
}

bool CMaggot::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // A second call keeps the blobs already built instead of adding eight more.
    if (m_exudants.Count() > 0)
        return true;
    const ChildRecord record = ChildRecord::Of(*this, CExudant::CLASS_ID);
    // The low bit of i gives the kinds in turn, 0, 1, 0, 1, and each blob takes the launch delay
    // of its own index.
    for (int i = 0; i < EXUDANT_COUNT; ++i)
        if (!m_exudants.Add(record, i & 1, CExudantThrower::LAUNCH_DELAYS[i]))
            return false;
    return true;
}

bool CMaggot::Release()
{
    m_exudants.Release();
    return true;
}

void CMaggot::Reset()
{
    ResetKeepingHPFlagsAndPlay(*this);
}

void CMaggot::RefreshLua()
{
    // Shared by all maggots, so the tuning table is read once while the hit points are refreshed
    // on every call.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, MAGGOT_MAX_HP_KEY, loaded, ReadMaggotTuning);
}

void CMaggot::ResetActorState()
{
    ChangeState(CMaggotStateInit::GetSingletonPtr());
}

unsigned CMaggot::IntervalMs() const
{
    // Without a timer the clock stands still, and a throw gets no further than the blobs due at
    // that moment.
    return m_pTimer ? m_pTimer->GetIntervalTime() : 0;
}

void CMaggot::Update()
{
    // This is the only place the clock advances; m_throwTime is a reading of it, so the launch
    // delays run on update time.
    m_time += static_cast<int>(IntervalMs());
    m_exudants.Update();
    CActor::Update();
}

void CMaggot::Draw()
{
    m_exudants.Draw();
    CActor::Draw();
}

void CMaggot::SetFacing(bool right)
{
    SetFace2(right);
    m_drawFlags = right ? 1 : 0;
}

void CMaggot::Activate()
{
    CActor::Activate();
    // Activation can change the facing, so the mirror flag is set again from the facing it left.
    SetFacing(m_bFaceRight);
    ChangeState(CMaggotStateInit::GetSingletonPtr());
}

// Kept as given: moved by separation x normal, and from then on it falls with
// no later contact holding it, so the levels place the maggot clear of ground.
void CMaggot::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point) || !m_bGroundContact)
        return;
    // Speed along y is halved and reversed, so falling at 400 becomes rising at 200; speed along x
    // is dropped.
    SetV(0.0f, -0.5f * m_v.Y);
    SetA(0.0f, GROUND_BOUNCE_GRAVITY);
    SetPosition(m_pos.X + point->separation * point->normal.x, m_pos.Y + point->separation * point->normal.y, 0.0f);
    m_bGroundContact = false;
}

// True means a hit was taken, fatal or not, so the caller still has to ask IsDead. Only the first
// attacker's damage is counted, and the effect is skipped when there is no level, manager or free
// puff.
bool CMaggot::CheckAttack()
{
    if (!HasAttacker())
        return false;
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_MAGGOT_SHOOT) : nullptr)
        puff->Play(m_pos.X, m_pos.Y, 0.0f, 0);
    playSound(MAGGOT_HIT_SOUND, true, false, false, 0);
    return true;
}

// Kept as given: venom takes the egg bounds and eggs the venom bounds.
float CMaggot::FanSpeedX(int kind) const
{
    const bool venom = kind == CExudant::KIND_VENOM;
    const float x1 = venom ? EXUDANT_EGG_SPEED_X1 : EXUDANT_VENOM_SPEED_X1;
    const float x2 = venom ? EXUDANT_EGG_SPEED_X2 : EXUDANT_VENOM_SPEED_X2;
    // RandomOffset gets the width of the range: bounds 100 and 300 give 100 plus
    // RandomOffset(200). The sign is applied last, so the bounds are written for a throw to the
    // right.
    const float vx = x1 + static_cast<float>(CExudantThrower::RandomOffset(static_cast<int>(x2 - x1)));
    return m_bFaceRight ? vx : -vx;
}

float CMaggot::BurstSpeedX()
{
    // Shifted down by half its width to send blobs both ways: a bound of 300 gives
    // RandomOffset(600) less 300.
    return static_cast<float>(CExudantThrower::RandomOffset(static_cast<int>(2.0f * EXUDANT_VENOM_SPEED_X2)))
           - EXUDANT_VENOM_SPEED_X2;
}

// Prepares the throw and starts its clock; the launches themselves happen in CheckActivate.
void CMaggot::Attack(bool deathBurst)
{
    m_bDeathThrow = deathBurst;
    for (int i = 0; i < m_exudants.Count(); ++i) {
        CExudant* blob = m_exudants.At(i);
        // The burst leaves them all venom for good.
        if (deathBurst)
            blob->m_kind = CExudant::KIND_VENOM;
        const float vx = deathBurst ? BurstSpeedX() : FanSpeedX(blob->m_kind);
        // Thrown from the spawn place, not from where the maggot now lies, with no speed along y
        // at first.
        CExudantThrower::Throw(blob, m_spawnPos, vx, 0.0f, EXUDANT_ACCELERATE_Y, true);
    }
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(THROW_SOUND, 0, true);
    m_bThrowing = true;
    m_throwTime = m_time;
}

void CMaggot::Destroy()
{
    if (IActorLevel* level = IActorLevel::Current()) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size(); ++i)
            if (actors[i])
                ApplyDeath(*actors[i]);
    }
    // Boss triggers go off and the others on, the reverse of what CheckActivate does to the others
    // while it lives.
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i)
        if (CTrigger* trigger = m_bandTriggers[i])
            trigger->SetActive(trigger->m_tag != TQ_MESSAGE_TAG_BOSS);
}

bool CMaggot::CheckActivate(float cx, float cy)
{
    if (IsDead()) {
        Destroy();
    } else {
        for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i) {
            CTrigger* trigger = m_bandTriggers[i];
            if (trigger && trigger->m_tag != TQ_MESSAGE_TAG_BOSS)
                trigger->SetActive(false);
        }
    }
    if (m_bThrowing) {
        const int elapsed = m_time - m_throwTime;
        // Launches come before the end test, so the last blob still goes out in the call that
        // closes the throw. With a last delay of 700, elapsed 700 keeps the throw open and 701
        // ends it.
        m_exudants.ActivateDue(cx, cy, elapsed);
        if (elapsed > CExudantThrower::LAUNCH_DELAYS[EXUDANT_COUNT - 1])
            m_bThrowing = false;
    }
    return CActor::CheckActivate(cx, cy);
}

bool CMaggot::CheckInActivate(float cx, float cy)
{
    // InActivateDone stands first because it also takes finished blobs out. With the operands
    // swapped it would be skipped whenever no death burst is running, and fan blobs would stay.
    if (m_exudants.InActivateDone(cx, cy) && m_bDeathThrow) {
        m_bDeathThrow = false;
        m_bDeathThrowDone = true;
    }
    return CActor::CheckInActivate(cx, cy);
}
