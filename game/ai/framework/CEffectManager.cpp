#include "ai/framework/CEffectManager.h"

#include "ai/framework/CShootEffect.h"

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
    if (!IsEffectKind(kind))
        return nullptr;
    if (kind == CEffect::TQ_EFFECT_SHOOT || kind == CEffect::TQ_EFFECT_SNOWMAN_SHOOT)
        return new CShootEffect(kind);
    return new CEffect(kind);
}

bool CEffectManager::Push(int kind)
{
    if (HasEffect(kind))
        return true;
    CEffect* effect = CreateEffect(kind);
    if (!effect)
        return false;
    m_effects.push_back(effect);
    return true;
}

CEffect* CEffectManager::GetEffect(int kind) const
{
    for (unsigned i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_type == kind)
            return m_effects[i];
    return nullptr;
}

void CEffectManager::Update(float ms)
{
    for (unsigned i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_bActive)
            m_effects[i]->Update(ms);
}

void CEffectManager::Draw() const
{
    for (unsigned i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_bActive)
            m_effects[i]->Draw();
}

void CEffectManager::Reset()
{
    for (unsigned i = 0; i < m_effects.size(); ++i)
        m_effects[i]->ClearAll();
}

void CEffectManager::Release()
{
    for (unsigned i = 0; i < m_effects.size(); ++i)
        delete m_effects[i];
    m_effects.clear();
}
