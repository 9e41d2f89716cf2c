/*
 * Plays the emergence once with its sound, then hands over by distance or hit. IsAttack and IsJump
 * wait for the animation to end; IsInGround and IsHurt do not, so either can cut it short.
 */
#include "ai/thorn/longtongue/CLongTongueStateOut.h"

#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

bool CLongTongueStateOut::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsAttack, CLongTongueStaticFunc::IsJump, CLongTongueStaticFunc::IsInGround,
                    CLongTongueStaticFunc::IsHurt};
    return true;
}

bool CLongTongueStateOut::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateOut::Enter(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    tongue->SetAnimation(CLongTongue::ANIM_EMERGE, 1, true);
    tongue->playSound("SFX/GREENAPPEARS", true, true, false, 0);
}
