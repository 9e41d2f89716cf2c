/*
 * Keeps her standing in the defence pose while hits go on, taking no hit points here, and sends
 * her to the init state once m_timer has run out.
 */
#include "ai/elect/granny/CGrannyStateDefence.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "common/runtime/Root.h"

bool CGrannyStateDefence::Init()
{
    m_checkFuncs = {ChangeState2Init};
    return true;
}

void CGrannyStateDefence::Enter(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->m_timer = GRANNY_TUNING.defenceTime;
    granny->SetV(0.0f, 0.0f);
    granny->SetAnimation(CGranny::ANIM_DEFENCE, LOOP_FOREVER, true);
}

void CGrannyStateDefence::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // A hit restarts the full wait. With a defenceTime of 1000 and frames of 20, she leaves after
    // 50 frames in a row without one.
    if (granny->HasAttacker())
        granny->m_timer = GRANNY_TUNING.defenceTime;
    else
        granny->m_timer -= static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CGrannyStateDefence::ChangeState2Init(CStateMachine* machine)
{
    return CGranny::CastPointer(machine)->m_timer <= 0.0f ? CGrannyStateInit::GetSingletonPtr() : nullptr;
}
