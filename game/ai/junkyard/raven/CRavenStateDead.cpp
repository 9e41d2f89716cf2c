#include "ai/junkyard/raven/CRavenStateDead.h"

#include "ai/junkyard/raven/CRaven.h"
#include "utility/Math.h"

#include <algorithm>

namespace {

const int ANIM_DEAD = 11;
const float FALL_SPEED = 800.0f;

} // namespace

void CRavenStateDead::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    // A raven killed by its first hit never shed the hurt's feathers: they
    // burst from it too instead of from the world's origin (no extra draw).
    if (!raven->m_bHurtFeathersLaunched) {
        const int shed = std::min(FEATHER_HURT_NUM, raven->FeatherSlots());
        for (int i = 0; i < shed; ++i)
            raven->m_featherOrigin[static_cast<vuz::u32>(i)] = vuz::core::position2d<float>(raven->m_pos.X, raven->m_pos.Y);
    }
    raven->ShedFeathers(FEATHER_HURT_NUM, FEATHER_NUM);
    raven->SetAnimation(ANIM_DEAD, -1, true);
    const int r = Math::Rand();
    raven->SetV(static_cast<float>(r % 100 - 50), FALL_SPEED);
    raven->m_bDead = true;
}

void CRavenStateDead::Update(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->m_bRemoved = true;
    CActorState::Update(machine);
}

void CRavenStateDead::Exit(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->CleanAttackerInfo();
}
