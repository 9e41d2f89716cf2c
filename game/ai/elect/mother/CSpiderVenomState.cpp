/*
 * Drives a venom drop through two animations, flight and splash. Update ends the flight when the
 * drop meets an active hero or when m_bOnGround is set, which CheckCollision does on contact with
 * ground. The end of the splash marks the drop removed.
 */
#include "ai/elect/mother/CSpiderVenomState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/elect/SpriteTurn.h"

#include <cmath>

namespace {

const float DROP_PI = 3.1415927f;

// The casts are unchecked, so this state may be entered only by a CAttachActor.
CAttachActor* DropOf(CStateMachine* machine)
{
    return static_cast<CAttachActor*>(static_cast<CActor*>(machine));
}

bool MeetsActiveHero(CAttachActor& drop)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && hero->m_bActive && drop.IsCollisionWithHero(hero))
            return true;
    }
    return false;
}

} // namespace

void CSpiderVenomState::Enter(CStateMachine* machine)
{
    CAttachActor* drop = DropOf(machine);
    drop->SetAnimation(ANIM_FLY, 1, true);
    // A flag left set from an earlier landing would turn the flight into a splash at once.
    drop->m_bOnGround = false;
}

void CSpiderVenomState::Update(CStateMachine* machine)
{
    CAttachActor* drop = DropOf(machine);
    if (drop->m_curAnim == ANIM_FLY) {
        const bool hit = MeetsActiveHero(*drop);
        // The attack is tried once per flight, since the same frame switches to the splash, where
        // heroes are no longer tested.
        if (hit)
            drop->TryToAttack();
        if (hit || drop->m_bOnGround)
            drop->SetAnimation(ANIM_SPLASH, 1, true);
    } else if (drop->m_curAnim == ANIM_SPLASH && drop->HasEnded()) {
        drop->m_bRemoved = true;
    }
    const vuz::core::vector2df& v = drop->GetV();
    // Converts to radians with a quarter turn added: an angle of 270 gives -360 degrees, a full
    // turn, which leaves the sprite as drawn.
    TurnSpriteAboutItself(*drop, -static_cast<float>(v.getAngle() + 90.0) * DROP_PI / 180.0f);
    CActorState::Update(machine);
}

bool CSpiderVenomState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point || other->GetFilterData().categoryBits != GROUND_CATEGORY || point->separation == 0.0f)
        return true;
    CAttachActor* drop = DropOf(machine);
    drop->m_bOnGround = true;
    drop->SetV(0.0f, 0.0f);
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    // The sideways part of the push is used on floor-like normals alone; on others X stays as it
    // is.
    const float px = n.y >= FLOOR_NORMAL_Y ? s * n.x : 0.0f;
    // Moves the drop back along the normal by the separation, which is negative on overlap: with s
    // = -2 and n = (0, 1), Y grows by 2.
    drop->SetPosition(drop->m_pos.X - px, drop->m_pos.Y - s * n.y, 0.0f);
    return true;
}
