/*
 * Holds the machine's abilities, which CMachineInit calls frame by frame: taking a hit, hurting
 * heroes and turning at the bounds. Activate fixes the anchor and reads the ranges before it
 * enters that state, since the bounds are measured from them. Hit points come from Lua and fall
 * only through TakeDamage until the machine is dead.
 */
#include "ai/planet/machine/CMachine.h"

#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/machine/CMachineInit.h"
#include "common/runtime/LuaScript.h"

const float CMachine::MOVE_SPEED = 200.0f;
const float CMachine::DEFAULT_RANGE = 500.0f;

namespace {

const char* const MAX_HP_KEY = "MACHINE";

float RangeField(short field)
{
    return field == 0 ? CMachine::DEFAULT_RANGE : static_cast<float>(field);
}

} // namespace

CMachine::CMachine() : m_anchorX(0.0f), m_leftRange(0.0f), m_rightRange(0.0f)
{
    m_type = TQ_MESSAGE_TAG_MACHINE;
    m_classId = CLASS_ID;
    CMachine::Init();
}

CMachine::~CMachine()
{
    CMachine::Release();
}

CMachine* CMachine::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMachine>(machine, TQ_MESSAGE_TAG_MACHINE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CMachine::Init()
{
    m_playing = true;
    RefreshLua();
    UpdateMoveRange();
    return true;
}

bool CMachine::Release()
{
    return true;
}

void CMachine::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    PushOutOfFloor(*this, other, point);
}

void CMachine::Activate()
{
    CActor::Activate();
    m_anchorX = m_pos.X;
    UpdateMoveRange();
    ChangeState(CMachineInit::GetSingletonPtr());
}

void CMachine::RefreshLua()
{
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>(MAX_HP_KEY);
    // Each call also restores full hit points, so refreshing in mid-fight undoes the damage taken.
    SetHP(m_maxHP);
}

bool CMachine::IsCollisionWithHero(CActor* hero)
{
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CMachine::UpdateMoveRange()
{
    m_leftRange = RangeField(m_params[RECORD_LEFT_END]);
    m_rightRange = RangeField(m_params[RECORD_RIGHT_END]);
}

void CMachine::NeedReturn()
{
    // Anchored at 1000 with both ranges 500, it turns left at 1500 or beyond and right at 500 or
    // before. Between them nothing is changed, so the last direction holds.
    if (m_pos.X >= m_anchorX + m_rightRange) {
        SetV(-MOVE_SPEED, 0.0f);
        SetFace2(true);
    } else if (m_pos.X <= m_anchorX - m_leftRange) {
        SetV(MOVE_SPEED, 0.0f);
        SetFace2(false);
    }
}

void CMachine::AttackHeroes()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!IsCollisionWithHero(hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The damage is looked up under ACTOR_ATTACK_MACHINE but reported as REPORTED_ATTACK. A
        // hero that is no IMainPlayer is still told of the attack, with damage 0.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_MACHINE) : 0, REPORTED_ATTACK);
    }
}

void CMachine::TakeDamage()
{
    if (!HasAttacker())
        return;
    // Only the first attacker counts, even if several hit in one frame. The list is then cleared,
    // so that the same hit is not taken off again next frame.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    CleanAttackerInfo();
    playSound("SFX/CAGE", true, false, false, 0);
}
