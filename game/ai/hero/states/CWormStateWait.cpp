#include "ai/hero/states/CWormStateWait.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"

namespace {
const int ANIM_IDLE = 4;
const int ANIM_BARE_IDLE = 79;
} // namespace

bool CWormStateWait::Init()
{
    m_stateId = 1;
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsBindHurt};
    return true;
}

bool CWormStateWait::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateWait::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->SetAnimation(hero->m_bBare ? ANIM_BARE_IDLE : ANIM_IDLE, -1, true);
    hero->SetV(0.0f, 0.0f);
    // No gravity until the hero has ground contact to stand on.
    hero->SetA(0.0f, 0.0f);
}
