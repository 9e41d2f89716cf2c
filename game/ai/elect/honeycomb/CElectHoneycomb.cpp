/*
 * Keeps a fixed set of bees as child actors and lets them out one by one on a clock. The states
 * drive it: idle asks CanHatch, the hatch state calls Hatch, and IsAttacked takes hits for both. A
 * bee's m_bActive tells whether it is out, so CanHatch and Hatch pick the same one as long as
 * nothing changes between them.
 */
#include "ai/elect/honeycomb/CElectHoneycomb.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/honeycomb/CElectHoneycombStateIdle.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

namespace {

const char* const HONEYCOMB_MAX_HP_KEY = "ELECT_HONEYCOMB";

} // namespace

CElectHoneycomb::CElectHoneycomb() : m_fHatchTime(0.0f), m_fHurtTime(0.0f)
{
    m_type = TQ_MESSAGE_TAG_ELECT_HONEYCOMB;
    m_classId = CLASS_ID;
    CElectHoneycomb::Init();
}

CElectHoneycomb::~CElectHoneycomb()
{
    CElectHoneycomb::Release();
}

CElectHoneycomb* CElectHoneycomb::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CElectHoneycomb>(machine, TQ_MESSAGE_TAG_ELECT_HONEYCOMB, __FILE__, __LINE__,
                                                __PRETTY_FUNCTION__);
}

bool CElectHoneycomb::Init()
{
    RefreshLua();
    return true;
}

void CElectHoneycomb::RefreshLua()
{
    // Without a Lua state the HP stay as they are; with one, each refresh also refills them to the
    // maximum.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>(HONEYCOMB_MAX_HP_KEY);
    SetHP(m_maxHP);
}

bool CElectHoneycomb::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    ChildRecord bee = ChildRecord::Of(*this, CElectBee::CLASS_ID);
    bee.fields[RECORD_HP_ID] = -1;
    // The slots start as null so that DeleteBees can run after a failure halfway through the loop.
    m_childActors.assign(ELECT_HONEYCOMB_MAX_SWARM, nullptr);
    for (CActor*& slot : m_childActors) {
        slot = new CElectBee();
        if (!slot->Init(bee)) {
            DeleteBees();
            return false;
        }
        slot->m_bRemoved = true;
    }
    if (!loaded)
        DeleteBees();
    return loaded;
}

// The level files the bees only of a hive that loaded.
void CElectHoneycomb::DeleteBees()
{
    for (CActor* bee : m_childActors)
        delete bee;
    m_childActors.clear();
}

bool CElectHoneycomb::Release()
{
    // Only the pointers are dropped here; deleting the bees as well would free what the level
    // owns.
    m_childActors.clear();
    return true;
}

void CElectHoneycomb::Activate()
{
    CActor::Activate();
    for (CActor* bee : m_childActors) {
        if (!bee)
            continue;
        bee->SetHP(0);
        bee->m_bRemoved = true;
        bee->m_visible = false;
    }
    ChangeState(CElectHoneycombStateIdle::GetSingletonPtr());
}

void CElectHoneycomb::Update()
{
    m_fHatchTime += static_cast<float>(FrameIntervalTime());
    CActor::Update();
}

bool CElectHoneycomb::IsAttacked()
{
    if (!HasAttacker())
        return false;
    // Only the first attacker's damage counts, and HP may fall below zero: 3 HP less 5 damage
    // leaves -2. The attacker entry stays until a state's Exit clears it, so a second call before
    // that would take the same hit again.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(HIT_SOUND, 0, true);
    return true;
}

bool CElectHoneycomb::CanHatch()
{
    if (GetHP() <= 0 || m_fHatchTime < ELECT_HONEYCOMB_INTERVAL)
        return false;
    for (CActor* bee : m_childActors) {
        if (bee && !bee->m_bActive) {
            // A yes restarts the clock, so ask only when a hatch will follow. While all bees are
            // out the clock runs on, and the next one freed can hatch at once.
            m_fHatchTime = 0.0f;
            return true;
        }
    }
    return false;
}

void CElectHoneycomb::Hatch()
{
    for (CActor* bee : m_childActors) {
        if (bee && !bee->m_bActive) {
            bee->m_spawnPos = m_spawnPos;
            bee->Activate();
            bee->m_bRemoved = false;
            return;
        }
    }
}

void CElectHoneycomb::Explode()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    vuz::core::array<CActor*>& actors = level->GetActiveActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        CActor* wall = actors[i];
        if (!wall || wall->GetType() != TQ_MESSAGE_TAG_WALL)
            continue;
        const float dx = wall->m_pos.X - m_pos.X;
        const float dy = wall->m_pos.Y - m_pos.Y;
        // The limit is 1000 px and exclusive: a wall 600 across and 800 down gives exactly 1000000
        // and is spared.
        if (dx * dx + dy * dy < EXPLODE_RANGE_SQ)
            wall->AddAttacker(this, wall->GetMaxHP(), EXPLODE_ATTACK_KIND);
    }
}
