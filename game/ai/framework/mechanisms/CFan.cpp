/*
 * On every update the fan tests each main player's box against its own collision box and sends a
 * message to those that overlap, before the actor's own update runs. The message names the fan as
 * sender, so a receiver can reach it. The physics body is a larger transfer box and plays no part
 * in this test.
 */
#include "ai/framework/mechanisms/CFan.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/MechanismBody.h"

CFan::CFan()
{
    CFan::Init();
}

bool CFan::Init()
{
    m_visible = true;
    m_autoAimMask = 0;
    m_type = TQ_MESSAGE_TAG_FAN;
    return true;
}

void CFan::Activate()
{
    CActor::Activate();
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CFan::Update()
{
    if (IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::rect<int> box = GetActorColBoxInWorld();
        for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
            CActor* hero = level->GetMainPlayer(i);
            if (!hero || !hero->GetActorColBoxInWorld().isRectCollided(box))
                continue;
            TQ_MESSAGE_PACK pack;
            pack.tag = GetType();
            pack.sub = -1;
            pack.sender = this;
            hero->ReceiveMsg(pack);
        }
    }
    CActor::Update();
}

void CFan::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
    const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
    // Adds one more box width to the right edge: a box from -40 to 40 gives a transfer box from
    // -40 to 120.
    const float right = static_cast<float>(2 * r - l);
    const float bottom = static_cast<float>(2 * b - t + TRANSFER_EXTRA_DEPTH);
    const b2Vec2 vertices[] = {
        b2Vec2(static_cast<float>(l), static_cast<float>(t)),
        b2Vec2(right, static_cast<float>(t)),
        b2Vec2(right, bottom),
        b2Vec2(static_cast<float>(l), bottom),
    };
    MechanismBody::Create(*this, world, vertices, 4, PHY_BOX_TYPE_TRANSFER, TRANSFER_VALUE);
}
