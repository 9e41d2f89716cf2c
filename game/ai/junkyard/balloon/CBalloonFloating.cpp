/*
 * Turns a floating balloon and deals its contact damage until an attacker is recorded. Entering
 * clears the fall, angle, speed and acceleration; Init registers the check that then names
 * CBalloonDead as the next state.
 */
#include "ai/junkyard/balloon/CBalloonFloating.h"

#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/junkyard/balloon/CBalloonDead.h"
#include "common/runtime/Root.h"

bool CBalloonFloating::Init()
{
    m_checkFuncs.push_back(ChangeState2Dead);
    return true;
}

void CBalloonFloating::Enter(CStateMachine* machine)
{
    CBalloon* balloon = CBalloon::CastPointer(machine);
    balloon->m_bFalling = false;
    balloon->SetAnimation(CBalloon::ANIM_FLOAT, -1, true);
    balloon->m_rotateAngle = 0.0f;
    balloon->SetV(0.0f, 0.0f);
    balloon->SetA(0.0f, 0.0f);
}

void CBalloonFloating::Update(CStateMachine* machine)
{
    CBalloon* balloon = CBalloon::CastPointer(machine);
    // The frame time comes in ms and is turned by the second: 16 ms gives 0.016.
    balloon->Rotate(static_cast<float>(FrameIntervalTime()) / 1000.0f);
    balloon->HurtTouchedHeroes();
    balloon->HurtRatRider();
    CActorState::Update(machine);
}

CState* CBalloonFloating::ChangeState2Dead(CStateMachine* machine)
{
    return CBalloon::CastPointer(machine)->HasAttacker() ? CBalloonDead::GetSingletonPtr() : nullptr;
}
