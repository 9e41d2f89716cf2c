/*
 * Ties a wound to the blobs it throws and the swarms it hatches. Init(record) loads the wound,
 * runs Init() to read the tuning and size the swarm pool, then builds the blobs and fills the
 * pool. In play the states call CheckAttack and Attack, while CanHatch and Hatch turn a landed egg
 * into a living swarm. The blobs in m_exudants are drawn, updated, activated and released from
 * here; the swarms in m_childActors are only built and revived.
 */
#include "ai/thorn/wound/CVulnus.h"

#include "ai/framework/ActorReset.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/LuaTuning.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "ai/thorn/wound/CVulnusStateInit.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

float VULNUS_INTERVAL = 0.0f;
int VULNUS_MAX_SWARM = 0;

namespace {

const char* const VULNUS_TUNING_TABLE = "vulnus_params";
const char* const VULNUS_MAX_HP_KEY = "VULNUS";

void ReadVulnusTuning()
{
    VULNUS_INTERVAL = getConfigValue<float>("VULNUS_INTERVAL", VULNUS_TUNING_TABLE);
    VULNUS_MAX_SWARM = static_cast<int>(getConfigCount("VULNUS_MAX_SWARM", VULNUS_TUNING_TABLE, SwarmHatcher::MOST_SWARMS));
}

} // namespace

CVulnus::CVulnus() : m_pTimer(nullptr), m_idleTime(0.0f), m_bCanBeAttacked(true)
{
    m_type = TQ_MESSAGE_TAG_VULNUS;
    m_classId = CLASS_ID;
}

CVulnus::~CVulnus()
{
    CVulnus::Release();
}

// Checked like every class's, so that a foreign machine stops too.
CVulnus* CVulnus::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CVulnus>(machine, TQ_MESSAGE_TAG_VULNUS, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

void CVulnus::Draw()
{
    m_exudants.Draw();
    CActor::Draw();
}

bool CVulnus::LoadRes()
{
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true);
}

bool CVulnus::Init(const short* record)
{
    // Without its own sprite the level drops it: nothing more is built.
    if (!CActor::Init(record))
        return false;
    // Only bit 0 counts: flags 3 give 3 & 1 = 1, facing right, and flags 2 give 0, facing left.
    m_spawnFaceRight = (m_params[ChildRecord::FIELD_FLAGS] & 1) != 0;
    // Has to come before FillPool below, which fills just the slots that this call has sized.
    Init();
    const ChildRecord blobs = ChildRecord::Of(*this, CExudant::CLASS_ID);
    for (int kind = CExudant::KIND_VENOM; kind <= CExudant::KIND_EGG; ++kind)
        if (!m_exudants.Add(blobs, kind, 0, this))
            return false;
    return SwarmHatcher::FillPool(m_childActors, ChildRecord::Of(*this, CSwarm::CLASS_ID));
}

void CVulnus::Reset()
{
    ResetKeepingHPFlagsAndPlay(*this);
}

void CVulnus::Update()
{
    m_exudants.Update();
    CActor::Update();
}

void CVulnus::Activate()
{
    CActor::Activate();
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CVulnusStateInit::GetSingletonPtr());
    // CVulnusStateDead clears this on entry; without setting it here a wound brought back into
    // play could not be attacked.
    m_bCanBeAttacked = true;
}

bool CVulnus::CheckActivate(float cx, float cy)
{
    // Its blobs wait for no delay.
    m_exudants.ActivateDue(cx, cy, 0);
    return CActor::CheckActivate(cx, cy);
}

bool CVulnus::CheckInActivate(float cx, float cy)
{
    m_exudants.InActivateDone(cx, cy);
    return CActor::CheckInActivate(cx, cy);
}

void CVulnus::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, VULNUS_MAX_HP_KEY, loaded, ReadVulnusTuning);
}

bool CVulnus::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    RefreshLua();
    SwarmHatcher::SizePool(m_childActors, VULNUS_MAX_SWARM);
    m_pTimer = Root::GetSingleton()->m_timer;
    m_bRemoved = true;
    m_playing = true;
    return true;
}

bool CVulnus::Release()
{
    m_exudants.Release();
    return true;
}

void CVulnus::ResetActorState()
{
    ChangeState(CVulnusStateInit::GetSingletonPtr());
}

bool CVulnus::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Only the first recorded hit costs HP. The states go by the return value, not by the HP left:
    // with 5 HP and a damage of 1 the wound still has 4, yet it closes.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    return true;
}

void CVulnus::Attack()
{
    const int kind = Math::Rand() % 2;
    CExudant* blob = m_exudants.FirstOfKind(kind);
    // No blob of the drawn kind means no throw and no sound; the other kind is not tried instead.
    if (!blob)
        return;
    float vx = kind == CExudant::KIND_EGG ? EXUDANT_EGG_SPEED_X : EXUDANT_VENOM_SPEED_X;
    // The tuned speeds are meant for facing right; facing left, 50 becomes -50.
    if (!IsFace2Right())
        vx = -vx;
    CExudantThrower::Throw(blob, m_spawnPos, vx, 0.0f, EXUDANT_ACCELERATE_Y, false);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/BUBBLES3", 0, false);
}

bool CVulnus::CanHatch()
{
    bool eggLanded = false;
    for (int i = 0; i < m_exudants.Count() && !eggLanded; ++i)
        eggLanded = m_exudants.At(i)->m_kind == CExudant::KIND_EGG && m_exudants.At(i)->m_bLanded;
    return eggLanded && SwarmHatcher::FirstFree(m_childActors) != nullptr;
}

// Takes the egg's position without testing m_bLanded again, so CanHatch should be asked first.
// With no free swarm nothing happens.
void CVulnus::Hatch()
{
    const CExudant* egg = m_exudants.FirstOfKind(CExudant::KIND_EGG);
    if (egg)
        SwarmHatcher::HatchFree(m_childActors, vuz::core::vector2df(egg->m_pos.X, egg->m_pos.Y), 1);
}
