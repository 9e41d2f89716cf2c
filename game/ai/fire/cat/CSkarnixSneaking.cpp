/*
 * Hides the cat, places it on a hero and flies it to a point chosen once in Enter, which does not
 * move when the hero walks on. Update steers towards m_sneakTarget and sets m_bArrived;
 * ChangeFunctionToThrowItself waits for that flag and for a hero on the ground. It then leaves the
 * hero in m_targetHero, which the throw reads on entry.
 */
#include "ai/fire/cat/CSkarnixSneaking.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixThrowItself.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

bool CSkarnixSneaking::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToThrowItself);
    return true;
}

bool CSkarnixSneaking::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixSneaking::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    CActor* hero = cat->PickHero();
    cat->m_visible = false;
    if (hero)
        cat->SetPosition(hero->m_pos.X, hero->m_pos.Y, 0.0f);
    cat->SetAnimation(CSkarnix::ANIM_SNEAK, -1, true);
    cat->m_bArrived = false;
    const double angle = Math::Rand(CSkarnix::SNEAK_ANGLE_MIN, CSkarnix::SNEAK_ANGLE_MAX, 0) * M_PI / 180.0;
    // Without a hero the cat circles where it is.
    const float x = hero ? hero->m_pos.X : cat->m_pos.X;
    const float y = hero ? hero->m_pos.Y : cat->m_pos.Y;
    // The sine is subtracted because Y grows downwards: with a radius of 400 and an angle of 60
    // degrees the point lies 200 to the side and about 346 above.
    cat->m_sneakTarget.X = x + static_cast<float>(CSkarnix::SNEAK_RADIUS * std::cos(angle));
    cat->m_sneakTarget.Y = y - static_cast<float>(CSkarnix::SNEAK_RADIUS * std::sin(angle));
    if (const IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::rectf view = level->GetCameraRect();
        // X alone is held inside the view; the point may still lie above its top edge.
        cat->m_sneakTarget.X =
            std::min(std::max(cat->m_sneakTarget.X, view.UpperLeftCorner.X), view.LowerRightCorner.X);
    }
}

void CSkarnixSneaking::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    const float dx = cat->m_sneakTarget.X - cat->m_pos.X;
    const float dy = cat->m_sneakTarget.Y - cat->m_pos.Y;
    const float squared = dx * dx + dy * dy;
    if (squared < CSkarnix::ARRIVED_DISTANCE_SQ) {
        // The flag stays set until the next Enter. The speed is not touched here, so a cat that
        // drifts past the point is steered back.
        cat->m_bArrived = true;
    } else {
        const float length = std::sqrt(squared);
        cat->SetV(CSkarnix::SNEAK_SPEED * dx / length, CSkarnix::SNEAK_SPEED * dy / length);
    }
    CActorState::Update(machine);
}

CState* CSkarnixSneaking::ChangeFunctionToThrowItself(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    CActor* hero = cat->PickHero();
    if (!cat->m_bArrived || !hero)
        return nullptr;
    const IMainPlayer* player = dynamic_cast<const IMainPlayer*>(hero);
    if (!player || !player->IsStandingOnGround())
        return nullptr;
    cat->m_targetHero = hero;
    return CSkarnixThrowItself::GetSingletonPtr();
}
