/*
 * Rests the pile between deliveries: a waking animation once, then a rest animation, until the
 * delivery phase or a hit moves it on. Phase and hit flags belong to the pile, so this state keeps
 * no data.
 */
#include "ai/junkyard/pile/CChunkStateInit.h"

#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"
#include "ai/junkyard/pile/CChunkStatePush.h"

bool CChunkStateInit::Init()
{
    m_checkFuncs.push_back(ChangeState2Push);
    m_checkFuncs.push_back(ChangeState2BoxOrGun);
    return true;
}

void CChunkStateInit::Enter(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    pile->SetAnimation(CChunkManager::ANIM_WAKE, 1, true);
    pile->SetFace2(true);
}

void CChunkStateInit::Update(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    if (pile->HasEnded())
        pile->SetAnimation(CChunkManager::ANIM_REST, -1, true);
    CActorState::Update(machine);
}

CState* CChunkStateInit::ChangeState2Push(CStateMachine* machine)
{
    // Relies on the order of GoodsPhase: 0 and 1 leave for pushing, 2 to 4 stay.
    if (CChunkManager::CastPointer(machine)->m_goodsPhase <= CChunkManager::GOODS_TRUMP_IN)
        return CChunkStatePush::GetSingletonPtr();
    return nullptr;
}

CState* CChunkStateInit::ChangeState2BoxOrGun(CStateMachine* machine)
{
    return CChunkManager::CastPointer(machine)->CheckFlinch() ? CChunkStateBoxOrGun::GetSingletonPtr() : nullptr;
}
