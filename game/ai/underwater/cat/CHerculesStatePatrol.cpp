/*
 * Walks the cat and tries a grab on each update. It leaves for Punch once a hero is bound to the
 * cat, or for Dead or Defend when it is hit.
 */
#include "ai/underwater/cat/CHerculesStatePatrol.h"

#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStatePunch.h"
#include "ai/underwater/cat/CHerculesStaticFunc.h"

bool CHerculesStatePatrol::Init()
{
    m_checkFuncs.push_back(IsPunch);
    m_checkFuncs.push_back(CHerculesStaticFunc::IsDead);
    // IsDead and IsDefend split on plasma, so one hit cannot satisfy both.
    m_checkFuncs.push_back(CHerculesStaticFunc::IsDefend);
    return true;
}

void CHerculesStatePatrol::Enter(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    cat->WalkOn();
    cat->SetAnimation(CHercules::ANIM_WALK, -1, true);
}

void CHerculesStatePatrol::Update(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    cat->CheckAndTryToAttack();
    cat->Walk();
    CActorState::Update(machine);
}

CState* CHerculesStatePatrol::IsPunch(CStateMachine* machine)
{
    // The bound actor is the sole sign of a successful grab.
    return CHercules::CastPointer(machine)->m_boundActor ? CHerculesStatePunch::GetSingletonPtr() : nullptr;
}
