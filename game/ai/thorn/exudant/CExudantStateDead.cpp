/*
 * Ends a landed blob: it stops, venom plays its burst once, and then the blob is put away for the
 * next throw and returned to state Init.
 */
#include "ai/thorn/exudant/CExudantStateDead.h"

#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/exudant/CExudantStateInit.h"

bool CExudantStateDead::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CExudantStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CExudantStateDead::Enter(CStateMachine* machine)
{
    CExudant* blob = CExudant::CastPointer(machine);
    if (blob->m_kind == CExudant::KIND_VENOM)
        blob->SetAnimation(CExudant::ANIM_BURST, 1, true);
    blob->SetV(0.0f, 0.0f);
    blob->SetA(0.0f, 0.0f);
}

void CExudantStateDead::Exit(CStateMachine* machine)
{
    CExudant::CastPointer(machine)->CleanAttackerInfo();
}

CState* CExudantStateDead::ChangeFun_NextState(CStateMachine* machine)
{
    CExudant* blob = CExudant::CastPointer(machine);
    if (blob->m_kind == CExudant::KIND_VENOM && !blob->HasEnded())
        return nullptr;
    // Must be set before Init takes over, or Init would send the blob straight back to falling.
    blob->m_bRemoved = true;
    blob->m_visible = false;
    // Left true, it would end the next throw at its first check in the falling state.
    blob->m_bLanded = false;
    blob->SetPosition(blob->m_spawnPos.X, blob->m_spawnPos.Y, 0.0f);
    return CExudantStateInit::GetSingletonPtr();
}
