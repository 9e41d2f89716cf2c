/*
 * Shows a one-shot flash with a single sprite, whose sheet and animation follow from the effect's
 * type. LoadEffect must succeed before Play does anything; Update then keeps m_bActive in step
 * with the sprite.
 */
#include "ai/framework/CWhipEffect.h"

#include "ai/framework/ActorSprites.h"
#include "common/draw2d/AnimObject2D.h"

CWhipEffect::CWhipEffect(TQ_EFFECT_TYPE type) : CEffect(type), m_sprite(nullptr) {}

CWhipEffect::~CWhipEffect()
{
    UnloadEffect();
}

namespace {
// The snowman's flash is the second animation of its sheet.
int WhipAnim(CEffect::TQ_EFFECT_TYPE type)
{
    return type == CEffect::TQ_EFFECT_SNOWMAN_WHIP ? 1 : 0;
}
} // namespace

bool CWhipEffect::LoadEffect()
{
    UnloadEffect();
    m_sprite = LoadSprite(GetSpriteName(m_type == TQ_EFFECT_SNOWMAN_WHIP ? SPRITE_EFFECT_SNOWMAN : SPRITE_EFFECT_WHIP));
    if (!m_sprite)
        return false;
    m_sprite->SetAnimation(WhipAnim(m_type), 1, true);
    return true;
}

void CWhipEffect::UnloadEffect()
{
    delete m_sprite;
    m_sprite = nullptr;
    m_bActive = false;
}

void CWhipEffect::Update(float ms)
{
    m_bActive = m_sprite && UpdateSlot(m_sprite, WhipAnim(m_type), ms);
}

void CWhipEffect::Draw()
{
    // The lone pointer is passed as a ring of one slot.
    DrawRing(&m_sprite, 1, 0);
}

void CWhipEffect::Play(float x, float y, float z, int)
{
    if (!m_sprite)
        return;
    // Kept even when the play itself is dropped below.
    KeepRequest(x, y, z, 0);
    // The snowman's flash restarts in place on a second hit.
    m_sprite->SetAnimation(WhipAnim(m_type), 1, m_type == TQ_EFFECT_SNOWMAN_WHIP);
    // A sprite still playing keeps its old place, since only StartSlot receives the new point.
    if (m_sprite->m_playing)
        return;
    m_bActive = true;
    StartSlot(m_sprite, x, y, z);
}
