/*
 * Plays the splash once with the drop at rest, then frees it: removed, hidden, back at its spawn
 * point and in the Init state.
 */
#include "ai/elect/spider/CVenomStateDead.h"

#include "ai/elect/spider/CVenom.h"
#include "ai/elect/spider/CVenomStateInit.h"

bool CVenomStateDead::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CVenomStateDead::Enter(CStateMachine* machine)
{
    CVenom* venom = CVenom::CastPointer(machine);
    venom->SetAnimation(CVenom::ANIM_SPLASH, 1, true);
    venom->SetV(0.0f, 0.0f);
    venom->SetA(0.0f, 0.0f);
    // On the ground the splash lies level; a drop that met a hero in the air keeps its tilt.
    if (venom->m_bLanded)
        venom->m_fAngle = 0.0f;
}

void CVenomStateDead::Exit(CStateMachine* machine)
{
    CVenom::CastPointer(machine)->CleanAttackerInfo();
}

CState* CVenomStateDead::ChangeFun_NextState(CStateMachine* machine)
{
    CVenom* venom = CVenom::CastPointer(machine);
    if (!venom->HasEnded())
        return nullptr;
    venom->m_bRemoved = true;
    venom->m_visible = false;
    venom->m_bLanded = false;
    venom->SetPosition(venom->m_spawnPos.X, venom->m_spawnPos.Y, 0.0f);
    // m_bRemoved is already up, so the Init state's check returns null and the freed drop does not
    // fall again.
    return CVenomStateInit::GetSingletonPtr();
}
