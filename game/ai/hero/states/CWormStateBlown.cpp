#include "ai/hero/states/CWormStateBlown.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateBlownShoot.h"
#include "ai/hero/states/CWormStateBlownWhip.h"
#include "ai/hero/states/CWormStaticFunc.h"

namespace {

const int ANIM_BLOWN = 6;

} // namespace

bool CWormStateBlown::Init()
{
    m_stateId = 15;
    m_checkFuncs = {CWormStaticFunc::IsDead,        CWormStaticFunc::IsHurt,  CWormStaticFunc::IsClimbUp,
                    CWormStaticFunc::IsBlownToJump, CWormStateBlown::IsShoot, CWormStateBlown::IsWhip,
                    CWormStaticFunc::IsExitLevel};
    return true;
}

bool CWormStateBlown::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateBlown::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->StartBlownByFan();
    hero->SetAnimation(ANIM_BLOWN, 1, true);
    hero->playSound("SFX/TUBE", false, false, false, 0);
}

void CWormStateBlown::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // While floating only the last step's contacts count as ground.
    hero->m_bCanStand = false;
    hero->UpdateBlownByFan();
    CActorState::Update(machine);
}

void CWormStateBlown::Exit(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->EndBlownByFan();
}

// The ground's shoot rule (a bare hero, the swallowed press after the
// plasma), leading to the wind's own shoot state.
CState* CWormStateBlown::IsShoot(CStateMachine* machine)
{
    return CWormStaticFunc::IsShoot(machine) ? CWormStateBlownShoot::GetSingletonPtr() : nullptr;
}

CState* CWormStateBlown::IsWhip(CStateMachine* machine)
{
    return CWormStaticFunc::IsWhip(machine) ? CWormStateBlownWhip::GetSingletonPtr() : nullptr;
}
