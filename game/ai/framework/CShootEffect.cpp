/*
 * Scatters one-shot spark animations around hit points, from a ring of sprites picked by the
 * effect's type. Play starts the slot at m_next and moves the index on only when a spark starts,
 * so a request that finds the slot busy shows no new spark.
 */
#include "ai/framework/CShootEffect.h"

#include "ai/framework/ActorSprites.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

CShootEffect::CShootEffect(TQ_EFFECT_TYPE type) : CEffect(type), m_next(0), m_slots() {}

CShootEffect::~CShootEffect()
{
    UnloadEffect();
}

bool CShootEffect::LoadEffect()
{
    UnloadEffect();
    const int sprite = m_type == TQ_EFFECT_SNOWMAN_SHOOT ? SPRITE_EFFECT_SNOWMAN : SPRITE_EFFECT_BULLET;
    return LoadRing(m_slots, POOL_SIZE, GetSpriteName(sprite), 0, 1);
}

void CShootEffect::UnloadEffect()
{
    DeleteSprites(m_slots, POOL_SIZE);
    m_next = 0;
    m_bActive = false;
}

void CShootEffect::Update(float ms)
{
    m_bActive = UpdateRing(m_slots, POOL_SIZE, 0, ms);
}

void CShootEffect::Draw()
{
    DrawRing(m_slots, POOL_SIZE, m_next);
}

int CShootEffect::Play(int hit, const vuz::core::vector2df& pos, int flags)
{
    KeepRequest(pos.X, pos.Y, 0.0f, flags);
    AnimObject2D* slot = m_slots[m_next];
    if (!slot)
        return hit;
    slot->SetAnimation(0, 1, false);
    const int r1 = Math::Rand(20);
    const int r2 = Math::Rand(20);
    slot->m_drawFlags = flags & 1;
    if (slot->m_playing)
        return hit;
    m_bActive = true;
    // Each random number shifts the spark from the hit point: r1 = 4 puts it 10 - 4 = 6 pixels to
    // the right.
    StartSlot(slot, pos.X + 10.0f - r1, pos.Y + 10.0f - r2, 0.0f);
    m_next = (m_next + 1) % POOL_SIZE;
    return hit;
}
