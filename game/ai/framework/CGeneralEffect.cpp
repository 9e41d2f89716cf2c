/*
 * Plays a one-shot animation from a small ring of sprites. LoadEffect fills the first m_poolSize
 * slots, Play starts the slot at m_next, and Update advances the ring and takes m_bActive from its
 * result. Until the sprites are loaded the slots are null, and Play then only keeps the request.
 */
#include "ai/framework/CGeneralEffect.h"

#include "ai/framework/ActorSprites.h"
#include "common/draw2d/AnimObject2D.h"

CGeneralEffect::CGeneralEffect(TQ_EFFECT_TYPE type, int sprite, int anim)
    : CGeneralEffect(type, sprite, anim, POOL_SIZE)
{
}

CGeneralEffect::CGeneralEffect(TQ_EFFECT_TYPE type, int sprite, int anim, int poolSize)
    : CEffect(type), m_next(0), m_sprite(sprite), m_anim(anim),
      m_poolSize(poolSize < 1 ? 1 : (poolSize > POOL_SIZE ? POOL_SIZE : poolSize)), m_slots()
{
}

CGeneralEffect::~CGeneralEffect()
{
    UnloadEffect();
}

bool CGeneralEffect::LoadEffect()
{
    UnloadEffect();
    return LoadRing(m_slots, m_poolSize, GetSpriteName(m_sprite), m_anim, 1);
}

void CGeneralEffect::UnloadEffect()
{
    // The constructor nulls all the slots, so the full array can be passed even when the ring is
    // shorter.
    DeleteSprites(m_slots, POOL_SIZE);
    m_next = 0;
    m_bActive = false;
}

void CGeneralEffect::Update(float ms)
{
    m_bActive = UpdateRing(m_slots, m_poolSize, m_anim, ms);
}

void CGeneralEffect::Draw()
{
    DrawRing(m_slots, m_poolSize, m_next);
}

void CGeneralEffect::Play(float x, float y, float z, int flags)
{
    KeepRequest(x, y, z, flags);
    AnimObject2D* slot = m_slots[m_next];
    if (!slot)
        return;
    slot->SetAnimation(m_anim, 1, false);
    // A busy slot leaves m_next alone, so the following request tries the same slot again.
    if (slot->m_playing)
        return;
    m_bActive = true;
    StartSlot(slot, x, y, z);
    slot->m_drawFlags = flags & 1;
    m_next = (m_next + 1) % m_poolSize;
}

void CGeneralEffect::SetScale(float sx, float sy)
{
    for (int i = 0; i < m_poolSize; ++i)
        if (m_slots[i])
            m_slots[i]->GetRenderFX()->SetScale(sx, sy);
}
