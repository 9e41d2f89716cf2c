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
    const char* file = GetSpriteName(m_type == TQ_EFFECT_SNOWMAN_SHOOT ? SPRITE_EFFECT_SNOWMAN : SPRITE_EFFECT_BULLET);
    for (int i = 0; i < POOL_SIZE; ++i) {
        m_slots[i] = LoadSprite(file);
        if (!m_slots[i]) {
            UnloadEffect();
            return false;
        }
        m_slots[i]->SetAnimation(0, 1, true);
    }
    return true;
}

void CShootEffect::UnloadEffect()
{
    DeleteSprites(m_slots, POOL_SIZE);
    m_next = 0;
    m_bActive = false;
}

void CShootEffect::Update(float ms)
{
    bool busy = false;
    for (int i = 0; i < POOL_SIZE; ++i)
        if (m_slots[i] && UpdateSlot(m_slots[i], 0, ms))
            busy = true;
    m_bActive = busy;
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
    slot->m_playing = true;
    slot->m_visible = true;
    slot->m_pos = vuz::core::vector3df(pos.X + 10.0f - r1, pos.Y + 10.0f - r2, 0.0f);
    m_next = (m_next + 1) % POOL_SIZE;
    return hit;
}
