#include "ai/framework/CEffectManager.h"

#include "ai/framework/CBigShootEffect.h"
#include "ai/framework/CGeneralEffect.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/CTyreEffect.h"

namespace {
// Kinds 1 to 18 exist, but for 10 and 12.
bool IsEffectKind(int kind)
{
    return kind >= 1 && kind <= 18 && kind != 10 && kind != 12;
}
} // namespace

CEffectManager::~CEffectManager()
{
    Release();
}

CEffect* CEffectManager::CreateEffect(int kind)
{
    // The sprite-name table's entries arrive with the general effects' pools.
    const int NO_SPRITE_YET = -1;
    const int PICKUP_SPARKLE_ANIM = 6;
    switch (kind) {
    case CEffect::TQ_EFFECT_BIG_SHOOT:
        return new CBigShootEffect();
    case CEffect::TQ_EFFECT_SHOOT:
    case CEffect::TQ_EFFECT_SNOWMAN_SHOOT:
        return new CShootEffect(static_cast<CEffect::TQ_EFFECT_TYPE>(kind));
    case CEffect::TQ_EFFECT_TYRE:
        return new CTyreEffect();
    case CEffect::TQ_EFFECT_PICKUP:
        return new CGeneralEffect(CEffect::TQ_EFFECT_PICKUP, NO_SPRITE_YET, PICKUP_SPARKLE_ANIM);
    case CEffect::TQ_EFFECT_SMOKE:
    case CEffect::TQ_EFFECT_DIE:
    case CEffect::TQ_EFFECT_DUST:
    case CEffect::TQ_EFFECT_BOMB:
    case CEffect::TQ_EFFECT_DUST_2:
        return new CGeneralEffect(static_cast<CEffect::TQ_EFFECT_TYPE>(kind), NO_SPRITE_YET, 0);
    default:
        return nullptr;
    }
}

bool CEffectManager::Push(int kind)
{
    if (!IsEffectKind(kind))
        return false;
    if (HasEffect(kind))
        return true;
    CEffect* effect = CreateEffect(kind);
    if (effect) {
        if (!effect->LoadEffect()) {
            delete effect;
            return false;
        }
        m_effects.push_back(effect);
    }
    m_kinds.push_back(kind);
    return true;
}

CEffect* CEffectManager::GetEffect(int kind) const
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_type == kind)
            return m_effects[i];
    return nullptr;
}

void CEffectManager::Update(float ms)
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_bActive)
            m_effects[i]->Update(ms);
}

void CEffectManager::Draw() const
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_bActive)
            m_effects[i]->Draw();
}

void CEffectManager::Reset()
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        m_effects[i]->ClearAll();
}

void CEffectManager::Release()
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i) {
        m_effects[i]->UnloadEffect();
        delete m_effects[i];
    }
    m_effects.clear();
    m_kinds.clear();
}
