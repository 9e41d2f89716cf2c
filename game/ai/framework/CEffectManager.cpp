#include "ai/framework/CEffectManager.h"

#include "ai/framework/CBigShootEffect.h"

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
    switch (kind) {
    case CEffect::TQ_EFFECT_BIG_SHOOT:
        return new CBigShootEffect();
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
