/*
 * Releases the drop at its start speed under VENOM_G, tilts it along its flight in each update,
 * and ends in the splash.
 */
#include "ai/elect/spider/CVenomStateFall.h"

#include "ai/elect/spider/CVenom.h"
#include "ai/elect/spider/CVenomStateDead.h"

bool CVenomStateFall::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CVenomStateFall::Enter(CStateMachine* machine)
{
    CVenom* venom = CVenom::CastPointer(machine);
    venom->m_playing = true;
    venom->m_visible = true;
    venom->SetV(venom->m_fStartVX, venom->m_fStartVY);
    venom->SetA(0.0f, VENOM_G);
}

void CVenomStateFall::Update(CStateMachine* machine)
{
    CVenom::CastPointer(machine)->AimAlongFlight();
    CActorState::Update(machine);
}

CState* CVenomStateFall::ChangeFun_NextState(CStateMachine* machine)
{
    CVenom* venom = CVenom::CastPointer(machine);
    // Attack() comes first because it also does the hurting: a hero touched in the frame of
    // landing is still hit.
    if (venom->Attack() || venom->m_bLanded)
        return CVenomStateDead::GetSingletonPtr();
    return nullptr;
}
