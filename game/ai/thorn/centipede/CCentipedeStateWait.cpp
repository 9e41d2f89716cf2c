/*
 * Stops the centipede and plays the waiting animation in rounds; both exits are tested only at the
 * end of a round. m_bHurt decides between them: clear allows a strike, set forces another
 * withdrawal.
 */
#include "ai/thorn/centipede/CCentipedeStateWait.h"

#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"

namespace {

// Loops of the waiting animation between two looks for a hero.
const int WAIT_LOOPS = 4;

} // namespace

bool CCentipedeStateWait::Init()
{
    m_checkFuncs = {CCentipedeStaticFunc::IsAttack, CCentipedeStaticFunc::IsBackFromWait};
    return true;
}

bool CCentipedeStateWait::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CCentipedeStateWait::Enter(CStateMachine* machine)
{
    CCentipede* centipede = CCentipedeStaticFunc::CastPointer(machine);
    centipede->SetA(0.0f, 0.0f);
    centipede->SetV(0.0f, 0.0f);
    centipede->m_boundActor = nullptr;
    centipede->m_autoAimMask = 0;
    // After a hit one loop is enough, as this wait only leads to the second withdrawal; otherwise
    // a hero is looked for every four loops.
    centipede->SetAnimation(CCentipede::ANIM_WAIT, centipede->m_bHurt ? 1 : WAIT_LOOPS, true);
}

void CCentipedeStateWait::Update(CStateMachine* machine)
{
    CCentipede* centipede = CCentipedeStaticFunc::CastPointer(machine);
    if (centipede->HasEnded())
        centipede->SetAnimation(CCentipede::ANIM_WAIT, WAIT_LOOPS, true);
}
