/*
 * Walks the worker between two limits around m_homeX and hands him over to the throw or the hurt
 * state. Enter chooses a target and sets him moving the way he faces, Update only reverses him,
 * and the two checks read his position, facing and attackers. Facing and the sign of his velocity
 * have to agree, so turns go through Walk, which sets both.
 */
#include "ai/fire/office/COfficeWorkStateInit.h"

#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/office/COfficeWorkStateHurt.h"
#include "ai/fire/office/COfficeWorkStateShoot.h"

namespace {

void Walk(COfficeWork* worker, bool right)
{
    worker->SetFace2(right);
    const float speed = static_cast<float>(COfficeWork::OFFICEWORK_SPEED_X);
    worker->SetV(right ? speed : -speed, 0.0f);
}

} // namespace

bool COfficeWorkStateInit::Init()
{
    m_checkFuncs.push_back(ChangeState2Shoot);
    m_checkFuncs.push_back(ChangeState2Hurt);
    return true;
}

void COfficeWorkStateInit::Enter(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    worker->ReCalcTarget();
    worker->SetAnimation(COfficeWork::ANIM_WALK, -1, true);
    const float speed = static_cast<float>(COfficeWork::OFFICEWORK_SPEED_X);
    // The facing left by the previous state is kept, so after a hit that turned him he sets off
    // towards the attacker.
    worker->SetV(worker->IsFace2Right() ? speed : -speed, 0.0f);
    worker->SetA(0.0f, static_cast<float>(COfficeWork::OFFICEWORK_GRAVITY_Y));
}

void COfficeWorkStateInit::Update(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    const CActor* hero = worker->GetTargetHero();
    const float x = worker->m_pos.X;
    // The limit itself counts: with a home x of 500 and a left limit of 100, he turns right at 400
    // or less.
    if (worker->m_homeX - static_cast<float>(COfficeWork::OFFICEWORK_MOVE_LEFT_X) >= x)
        Walk(worker, true);
    if (worker->m_homeX + static_cast<float>(COfficeWork::OFFICEWORK_MOVE_RIGHT_X) <= worker->m_pos.X)
        Walk(worker, false);
    // Runs after the limits and so overrules them: turned right at the left limit, he is turned
    // left again if a hero is close on that side.
    if (hero && worker->GetIfCanReturn()) {
        const float hx = hero->m_pos.X;
        const float back = static_cast<float>(COfficeWork::OFFICEWORK_BACK_X);
        if (x > hx && worker->IsFace2Right() && x - hx < back)
            Walk(worker, false);
        else if (hx > x && !worker->IsFace2Right() && hx - x < back)
            Walk(worker, true);
    }
    CActorState::Update(machine);
}

CState* COfficeWorkStateInit::ChangeState2Shoot(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    const CActor* hero = worker->GetTargetHero();
    if (!hero || !worker->GetIfCanShoot())
        return nullptr;
    const float dx = hero->m_pos.X - worker->m_pos.X;
    // A hero at exactly his x is in front of neither facing.
    const bool inFront = worker->IsFace2Right() ? dx > 0.0f : dx < 0.0f;
    const float d = dx < 0.0f ? -dx : dx;
    if (inFront && d < static_cast<float>(COfficeWork::OFFICEWORK_SHOOT_X) && d > COfficeWork::SHOOT_MIN_X)
        return COfficeWorkStateShoot::GetSingletonPtr();
    return nullptr;
}

CState* COfficeWorkStateInit::ChangeState2Hurt(CStateMachine* machine)
{
    // Every kind of hit interrupts the walk, the whip included, unlike in the throw state.
    return COfficeWork::CastPointer(machine)->HasAttacker() ? COfficeWorkStateHurt::GetSingletonPtr() : nullptr;
}
