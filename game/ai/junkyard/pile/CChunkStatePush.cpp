/*
 * Plays the opening push once and then the sustained one, for as long as the pile's delivery phase
 * is below GOODS_BOX_FALL. A hit or smash breaks it off through the same CheckFlinch test the
 * resting state uses.
 */
#include "ai/junkyard/pile/CChunkStatePush.h"

#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"
#include "ai/junkyard/pile/CChunkStateInit.h"

bool CChunkStatePush::Init()
{
    m_checkFuncs.push_back(ChangeState2Init);
    m_checkFuncs.push_back(ChangeState2BoxOrGun);
    return true;
}

void CChunkStatePush::Enter(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    pile->SetFace2(true);
    pile->SetAnimation(CChunkManager::ANIM_PUSH, 1, true);
}

void CChunkStatePush::Update(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    if (pile->HasEnded())
        pile->SetAnimation(CChunkManager::ANIM_PUSH_ON, -1, true);
    CActorState::Update(machine);
}

CState* CChunkStatePush::ChangeState2Init(CStateMachine* machine)
{
    // The exact complement of the resting state's test, so no phase satisfies both and the two
    // states cannot swap back and forth within one.
    if (CChunkManager::CastPointer(machine)->m_goodsPhase >= CChunkManager::GOODS_BOX_FALL)
        return CChunkStateInit::GetSingletonPtr();
    return nullptr;
}

CState* CChunkStatePush::ChangeState2BoxOrGun(CStateMachine* machine)
{
    return CChunkManager::CastPointer(machine)->CheckFlinch() ? CChunkStateBoxOrGun::GetSingletonPtr() : nullptr;
}
