/*
 * Plays the worker's throw and launches his bundle, a separate actor with its own position and
 * velocity. Enter clears the flag that the walking state tests before a throw, Update releases the
 * bundle at one step of the animation, and the checks leave when the animation ends or a hit other
 * than the whip lands.
 */
#include "ai/fire/office/COfficeWorkStateShoot.h"

#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/office/COfficeWorkStateHurt.h"
#include "ai/fire/office/COfficeWorkStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/hero/CWeaponInfo.h"

bool COfficeWorkStateShoot::Init()
{
    m_checkFuncs.push_back(ChangeState2Init);
    m_checkFuncs.push_back(ChangeState2Hurt);
    return true;
}

void COfficeWorkStateShoot::Enter(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    worker->SetIfCanShoot(false);
    worker->SetAnimation(COfficeWork::ANIM_THROW, 1, true);
    worker->SetV(0.0f, 0.0f);
    worker->m_lastDropTime = 0;
    worker->playSound("SFX/PAPER", true, false, false, 0);
}

// The bundle is put in his hand on every frame of the release step and
// flies from the last of them.
void COfficeWorkStateShoot::Update(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    CAttachActor* bundle = worker->m_moneyBundle;
    // A hit that ends the state before this step means that no bundle is launched. Without a
    // bundle the throw still plays.
    if (bundle && worker->IsOnAFrame(COfficeWork::ANIM_THROW, COfficeWork::THROW_RELEASE_AFRAME)) {
        const bool right = worker->IsFace2Right();
        bundle->SetAnimation(COfficeWork::ANIM_BUNDLE, -1, true);
        // The hand offset is mirrored with his facing; y grows downwards, so subtracting HAND_Y
        // lifts the bundle.
        bundle->SetPosition(worker->m_pos.X + (right ? COfficeWork::HAND_X : -COfficeWork::HAND_X),
                            worker->m_pos.Y - COfficeWork::HAND_Y, 0.0f);
        const float speed = static_cast<float>(COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X);
        bundle->SetV(right ? speed : -speed, 0.0f);
        bundle->m_visible = true;
    }
    CActorState::Update(machine);
}

CState* COfficeWorkStateShoot::ChangeState2Init(CStateMachine* machine)
{
    return COfficeWork::CastPointer(machine)->HasEnded() ? COfficeWorkStateInit::GetSingletonPtr() : nullptr;
}

CState* COfficeWorkStateShoot::ChangeState2Hurt(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    // Only the first entry is judged: with a whip there and a shot behind it, the throw goes on.
    // HasAttacker must come first, as it tells whether there is an entry to read.
    if (worker->HasAttacker() && worker->GetAttackerInfo(0).kind != WORM_ATTACK_WHIP)
        return COfficeWorkStateHurt::GetSingletonPtr();
    return nullptr;
}
