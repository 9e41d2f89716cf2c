/*
 * Checks the living heroes against the tower's box on each Update and registers an attack on those
 * in reach, before the base actor updates. The same collision box, in the actor's own coordinates,
 * also shapes the body that CreatePhysics builds. Hurting and pushing are independent: the first
 * is a box test made here, the second is left to the transfer shape.
 */
#include "ai/framework/mechanisms/CTower.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"

namespace {

const int TOWER_ANIM = 1;

} // namespace

CTower::CTower()
{
    CTower::Init();
}

bool CTower::Init()
{
    m_visible = true;
    m_autoAimMask = 0;
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    return true;
}

void CTower::Activate()
{
    CActor::Activate();
    SetAnimation(TOWER_ANIM, -1, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

bool CTower::IsCollisionWithHero(CActor* hero)
{
    if (!hero)
        return false;
    const vuz::core::rect<int> h = hero->GetActorColBoxInWorld();
    const vuz::core::rect<int> t = GetActorColBoxInWorld();
    const int heroX = h.UpperLeftCorner.X + (h.LowerRightCorner.X - h.UpperLeftCorner.X) / 2;
    // Halving from the right edge rounds an odd width's centre to the right: edges 100 and 201
    // give 151, while the hero's formula would give 150. All comparisons are strict, so boxes that
    // merely touch do not count.
    const int towerX = t.LowerRightCorner.X - (t.LowerRightCorner.X - t.UpperLeftCorner.X) / 2;
    return h.LowerRightCorner.Y > t.UpperLeftCorner.Y && h.UpperLeftCorner.Y < t.LowerRightCorner.Y &&
           h.LowerRightCorner.X > t.UpperLeftCorner.X && towerX > heroX;
}

void CTower::TryToAttack()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    // No delay is kept here, so a hero who stays in reach is given an attack at every update.
    for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (!IsCollisionWithHero(hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero that is not an IMainPlayer still gets the attack, with zero damage.
        const int damage = player ? player->GetDamageFrom(ATTACK_KIND) : 0;
        hero->AddAttacker(this, damage, ATTACK_KIND);
    }
}

void CTower::Update()
{
    TryToAttack();
    CActor::Update();
}

void CTower::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const float l = static_cast<float>(box.UpperLeftCorner.X), t = static_cast<float>(box.UpperLeftCorner.Y);
    const float r = static_cast<float>(box.LowerRightCorner.X), b = static_cast<float>(box.LowerRightCorner.Y);
    const b2Vec2 vertices[] = {b2Vec2(l, t), b2Vec2(r, t), b2Vec2(r, b), b2Vec2(l, b)};
    MechanismBody::Create(*this, world, vertices, 4, PHY_BOX_TYPE_TRANSFER, TRANSFER_VALUE);
}
