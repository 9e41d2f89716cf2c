#include "ai/junkyard/fridge/CRefrigeratorStateWait.h"

#include "ai/framework/ShapeProperties.h"
#include "ai/junkyard/fridge/CRefrigerator.h"
#include "ai/junkyard/fridge/CRefrigeratorStateFall.h"

namespace {

const int ANIM_HANG = 0;
// The whip's attack kind: it brings the refrigerator down at once.
const int WHIP_KIND = 0;
// A jump counts only when the hero comes up through the band's bottom edge.
const float JUMP_NORMAL_Y = 0.99f;

} // namespace

bool CRefrigeratorStateWait::Init()
{
    m_checkFuncs.push_back(IsFallDown);
    return true;
}

void CRefrigeratorStateWait::Enter(CStateMachine* machine)
{
    CRefrigerator::CastPointer(machine)->SetAnimation(ANIM_HANG, -1, true);
}

// It does not move.
void CRefrigeratorStateWait::Update(CStateMachine* machine)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    if (!fridge->HasAttacker())
        return;
    const AttackerInfo& hit = fridge->GetAttackerInfo(0);
    if (!hit.attacker || hit.attacker->GetType() != TQ_MESSAGE_TAG_WORM || !fridge->IsSupercowOnScreen())
        return;
    fridge->SetHP(hit.kind == WHIP_KIND ? 0 : fridge->GetHP() - hit.damage);
}

bool CRefrigeratorStateWait::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    if (!fridge->IsSensorContact(other, point))
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    CActor* hero = properties ? properties->m_owner : nullptr;
    if (!hero || hero->GetType() != TQ_MESSAGE_TAG_WORM || point->separation == 0.0f)
        return true;
    // The listener's normal runs from shape1 to shape2: here from the band
    // to the hero.
    const float ny = point->shape1 == other ? -point->normal.y : point->normal.y;
    if (ny > JUMP_NORMAL_Y && hero->m_v.Y < -static_cast<float>(JUMP_MIN_UP_SPEED))
        fridge->DecreaseHP((fridge->GetMaxHP() + 2) / 3);
    return true;
}

CState* CRefrigeratorStateWait::IsFallDown(CStateMachine* machine)
{
    return CRefrigerator::CastPointer(machine)->IsDead() ? CRefrigeratorStateFall::GetSingletonPtr() : nullptr;
}
