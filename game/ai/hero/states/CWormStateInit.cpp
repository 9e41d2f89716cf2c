/*
 * Keeps the hero still, with m_bHurtable and m_bCollide off, while its arrival animation plays.
 * Enter clears the speed and both flags, InitToWait picks the next state once the animation is
 * over, and Exit turns the flags on again for whichever state follows.
 */
#include "ai/hero/states/CWormStateInit.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "ai/hero/states/CWormStateWait.h"

namespace {
} // namespace

bool CWormStateInit::Init()
{
    m_stateId = 0;
    // A hero placed at a stored start position arrives through the transfer.
    m_checkFuncs = {CWormStaticFunc::InitToTransfer, CWormStateInit::InitToWait};
    return true;
}

bool CWormStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateInit::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = false;
    hero->m_bCollide = false;
    hero->SetA(0.0f, static_cast<float>(WORM_G));
    hero->SetV(0.0f, 0.0f);
    if (hero->m_initAnim >= 0)
        hero->SetAnimation(hero->m_initAnim, 1, true);
    hero->m_bindReleaseTime = 0.0f;
}

void CWormStateInit::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // A negative number means no arrival animation: unless a new one is set, the next entry starts
    // none and InitToWait lets the hero go at once.
    hero->m_initAnim = -1;
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
}

CState* CWormStateInit::InitToWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_initAnim >= 0 && !hero->HasEnded())
        return nullptr;
    IActorLevel* level = IActorLevel::Current();
    if (level && level->GetLevelType() == LEVEL_TYPE_FALLING)
        return CQelFallStateFly::GetSingletonPtr();
    return CWormStateWait::GetSingletonPtr();
}
