/*
 * Steers the UFO at its target until a hit or a held hero ends the chase. Update first handles the
 * message that its hero was taken, then offers the beam, and only then reads the target, so a
 * switch to another hero already counts for this frame's steering. Without a target the speed is
 * left as it was.
 */
#include "ai/planet/ufo/CUfoStateInit.h"

#include "ai/planet/ufo/CUfo.h"
#include "ai/planet/ufo/CUfoStateAttack.h"
#include "ai/planet/ufo/CUfoStateDead.h"
#include "common/runtime/Root.h"

#include <cmath>

bool CUfoStateInit::Init()
{
    m_checkFuncs = {ChangeFunctionToDead, ChangeFunctionToAttack};
    return true;
}

void CUfoStateInit::Enter(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    ufo->SetAnimation(CUfo::ANIM_FLY_A, 1, true);
    ufo->m_bHoldHero = false;
    ufo->m_pursueSpeed = UFO_PURSUE_SPEED;
}

void CUfoStateInit::Update(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    if (ufo->HasHeroMessage(CUfo::SUB_HERO_TAKEN))
        ufo->SetAnotherHero();
    ufo->IsAttackHero();
    if (ufo->HasEnded())
        ufo->PlayFlyAnimation();
    if (CActor* target = ufo->Target()) {
        float dx = target->m_pos.X - ufo->m_pos.X;
        float dy = target->m_pos.Y + UFO_PURSUE_OFFSET_Y - ufo->m_pos.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // At the exact pursuit point the length is zero and dividing would give NaN; otherwise an
        // offset of (30, 40) becomes (0.6, 0.8).
        if (length != 0.0f) {
            dx /= length;
            dy /= length;
        }
        // The gain scales with frame time: a 20 ms frame adds 0.02 of the acceleration.
        ufo->m_pursueSpeed += static_cast<float>(FrameIntervalTime()) / 1000.0f * UFO_PURSUE_ACCE_SPEED;
        ufo->SetV(dx * ufo->m_pursueSpeed, dy * ufo->m_pursueSpeed);
    }
    CActorState::Update(machine);
}

CState* CUfoStateInit::ChangeFunctionToDead(CStateMachine* machine)
{
    return CUfo::CastPointer(machine)->HasAttacker() ? CUfoStateDead::GetSingletonPtr() : nullptr;
}

CState* CUfoStateInit::ChangeFunctionToAttack(CStateMachine* machine)
{
    return CUfo::CastPointer(machine)->HasHeroMessage(CUfo::SUB_HERO_HELD) ? CUfoStateAttack::GetSingletonPtr()
                                                                            : nullptr;
}
