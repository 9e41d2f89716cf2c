#include "ai/hero/states/CQelFallStateFly.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStaticFunc.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CQelFallStateFly::Init()
{
    // The level's end is heeded too, or a hero falling there would never
    // leave and the level never end.
    m_checkFuncs = {CWormStaticFunc::IsDead, CQelFallStaticFunc::CheckChange2Shoot, CQelFallStaticFunc::IsWhip,
                    CWormStaticFunc::IsExitLevel};
    return true;
}

bool CQelFallStateFly::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFallStateFly::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->SetAnimation(QEL_FALL_ANIM_FALL, -1, true);
    hero->SetA(0.0f, 0.0f);
}

void CQelFallStateFly::Update(CStateMachine* machine)
{
    CQelFallStaticFunc::UpdatePosition(machine);
    CQelFallStaticFunc::UpdateAnimation(machine);
    CActorState::Update(machine);
}
