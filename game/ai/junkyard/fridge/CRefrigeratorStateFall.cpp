/*
 * Brings the refrigerator down: Enter starts the acceleration and disables the bound triggers,
 * Update watches for the cow, and CheckCollision handles the ground. The cow is struck by
 * overlapping boxes rather than by a contact, and one already launched is skipped. The first
 * ground contact sets m_bLanded, after which contacts are ignored and the refrigerator falls on
 * through the level.
 */
#include "ai/junkyard/fridge/CRefrigeratorStateFall.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/junkyard/fridge/CRefrigerator.h"
#include "ai/junkyard/fridge/CSupercow.h"

#include <cmath>

namespace {

const char* const CRASH_SOUND = "SFX/CRASH1";
// The bounce leaves the ground at this share of the falling speed.
const float BOUNCE = 0.5f;

} // namespace

void CRefrigeratorStateFall::Enter(CStateMachine* machine)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    fridge->SetA(0.0f, static_cast<float>(REFRIGERATOR_G));
    // Off for good: a reset of the round does not switch them on again.
    for (vuz::u32 i = 0; i < fridge->m_bandTriggers.size(); ++i) {
        CTrigger* trigger = fridge->m_bandTriggers[i];
        if (!trigger)
            continue;
        trigger->SetActive(false);
        trigger->m_bResettable = false;
    }
}

void CRefrigeratorStateFall::Update(CStateMachine* machine)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    CSupercow* cow = dynamic_cast<CSupercow*>(fridge->m_pSupercow);
    if (cow && !cow->m_bLaunched &&
        fridge->GetActorColBoxInWorld().isRectCollided(cow->GetActorColBoxInWorld())) {
        cow->m_bLaunched = true;
        if (IActorLevel* level = IActorLevel::Current())
            level->SetTextEffect(COW_TEXT_EFFECT);
    }
    CActorState::Update(machine);
}

bool CRefrigeratorStateFall::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    if (fridge->IsSensorContact(other, point) || fridge->m_bLanded)
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    // The normal from the other shape to the refrigerator: up from ground below.
    const float sign = point->shape1 == other ? 1.0f : -1.0f;
    // Box2D's normal points from shape1 to shape2, so it is turned round when the refrigerator is
    // shape1.
    const float nx = sign * point->normal.x;
    const float ny = sign * point->normal.y;
    // Shapes owned by an actor, contacts of zero separation and normals that do not point up cause
    // no landing.
    if ((properties && properties->m_owner) || point->separation == 0.0f || !(ny < 0.0f))
        return true;
    vuz::core::vector2df& v = fridge->GetV();
    // Falling at (0, 800) onto level ground with normal (0, -1), it leaves at (0, -400), which the
    // acceleration of 2200 turns back after about 36 px.
    const float speed = BOUNCE * std::sqrt(v.X * v.X + v.Y * v.Y);
    fridge->SetV(speed * nx, speed * ny);
    fridge->m_bLanded = true;
    fridge->playSound(CRASH_SOUND, true, false, false, 0);
    return true;
}
