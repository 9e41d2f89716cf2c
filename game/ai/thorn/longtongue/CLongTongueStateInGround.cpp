/*
 * Plays the burrow animation once and hides the tongue when it has ended. IsOutGround is the one
 * exit and does not wait for that end, so a hero coming back can call the tongue out halfway down.
 */
#include "ai/thorn/longtongue/CLongTongueStateInGround.h"

#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

bool CLongTongueStateInGround::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsOutGround};
    return true;
}

bool CLongTongueStateInGround::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateInGround::Enter(CStateMachine* machine)
{
    CLongTongueStaticFunc::CastPointer(machine)->SetAnimation(CLongTongue::ANIM_BURROW, 1, true);
}

void CLongTongueStateInGround::Update(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    if (tongue->HasEnded()) {
        tongue->m_visible = false;
        tongue->m_playing = false;
    }
}
