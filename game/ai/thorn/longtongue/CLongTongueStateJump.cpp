/*
 * Keeps the tongue hopping on the spot, launching it again at each landing. Attack and burrow
 * tests need ground contact, so those exits wait for a landing, while a hit ends the hop in
 * mid-air.
 */
#include "ai/thorn/longtongue/CLongTongueStateJump.h"

#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

namespace {

// px/s and px/s^2, y down: each hop rises and falls back in place.
const float HOP_SPEED_Y = -500.0f;

void TakeOff(CLongTongue* tongue)
{
    tongue->SetV(0.0f, HOP_SPEED_Y);
    tongue->SetA(0.0f, CLongTongue::GRAVITY);
}

} // namespace

bool CLongTongueStateJump::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsAttack, CLongTongueStaticFunc::IsInGround, CLongTongueStaticFunc::IsHurt};
    return true;
}

bool CLongTongueStateJump::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateJump::Enter(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    tongue->SetAnimation(CLongTongue::ANIM_HOP, -1, true);
    TakeOff(tongue);
}

void CLongTongueStateJump::Update(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    // Landing starts the next hop. The contact flag is cleared by hand, or the following frame
    // would launch again, and the tongue turns to the nearest hero only here.
    if (tongue->m_bOnGround) {
        TakeOff(tongue);
        tongue->m_bOnGround = false;
        tongue->SetFace2NearestHero(false);
    }
    CActorState::Update(machine);
}

void CLongTongueStateJump::Exit(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    // The speed is dropped but gravity stays on.
    tongue->SetV(0.0f, 0.0f);
    tongue->SetA(0.0f, CLongTongue::GRAVITY);
}
