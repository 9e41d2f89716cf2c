/*
 * Owns a level's effects and forwards updating, drawing and clearing to them. Push creates and
 * loads an effect by kind, GetEffect finds it again so that callers can play it, and Release
 * unloads and deletes them all. An effect takes part in Update and Draw only while its own
 * m_bActive is set.
 */
#include "ai/framework/CEffectManager.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CBigShootEffect.h"
#include "ai/framework/CBubblesEffect.h"
#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CGeneralEffect.h"
#include "ai/framework/CMaggotShootEffect.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/CStoneEffect.h"
#include "ai/framework/CTyreEffect.h"
#include "ai/framework/CWhipEffect.h"

CEffectManager::~CEffectManager()
{
    Release();
}

CEffect* CEffectManager::CreateEffect(int kind)
{
    const CEffect::TQ_EFFECT_TYPE type = static_cast<CEffect::TQ_EFFECT_TYPE>(kind);
    const int PICKUP_SPARKLE_ANIM = 6;
    switch (kind) {
    case CEffect::TQ_EFFECT_WHIP:
    // One class serves both kinds; the type passed on is what GetEffect later compares.
    case CEffect::TQ_EFFECT_SNOWMAN_WHIP:
        return new CWhipEffect(type);
    case CEffect::TQ_EFFECT_SMOKE:
        return new CGeneralEffect(type, SPRITE_EFFECT_SMOKE, 0);
    case CEffect::TQ_EFFECT_SHOOT:
    case CEffect::TQ_EFFECT_SNOWMAN_SHOOT:
        return new CShootEffect(type);
    case CEffect::TQ_EFFECT_PICKUP:
        return new CGeneralEffect(type, SPRITE_BONUS, PICKUP_SPARKLE_ANIM);
    case CEffect::TQ_EFFECT_BIG_SHOOT:
        return new CBigShootEffect();
    case CEffect::TQ_EFFECT_DOG_HP_BONUS:
        return new CDogHPBonusEffect();
    case CEffect::TQ_EFFECT_TYRE:
        return new CTyreEffect();
    case CEffect::TQ_EFFECT_DIE:
        return new CGeneralEffect(type, SPRITE_EFFECT_DIE, 0);
    case CEffect::TQ_EFFECT_DUST:
    case CEffect::TQ_EFFECT_DUST_2:
        return new CGeneralEffect(type, SPRITE_EFFECT_DUST, 0);
    case CEffect::TQ_EFFECT_BOMB:
        return new CGeneralEffect(type, SPRITE_EFFECT_BOMB, 0);
    case CEffect::TQ_EFFECT_BUBBLES:
        return new CBubblesEffect();
    case CEffect::TQ_EFFECT_STONE:
        return new CStoneEffect();
    case CEffect::TQ_EFFECT_MAGGOT_SHOOT:
        return new CMaggotShootEffect();
    default:
        // Numbers without an effect, such as 10 and 12, end here, and Push reports them as false.
        return nullptr;
    }
}

bool CEffectManager::Push(int kind)
{
    // Pushing a kind already held succeeds without loading it a second time.
    if (GetEffect(kind))
        return true;
    CEffect* effect = CreateEffect(kind);
    if (!effect)
        return false;
    // Only a loaded effect enters the list; one that fails is deleted here, as nothing else owns
    // it yet.
    if (!effect->LoadEffect()) {
        delete effect;
        return false;
    }
    m_effects.push_back(effect);
    return true;
}

CEffect* CEffectManager::GetEffect(int kind) const
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->m_type == kind)
            return m_effects[i];
    // Callers have to expect null for a kind that was not pushed or failed to load, as
    // CBubblesEffect::PlayInLevel does.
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
    // The base ClearAll does nothing, so an effect that does not override it, such as
    // CBubblesEffect, carries on unchanged.
    for (vuz::u32 i = 0; i < m_effects.size(); ++i)
        m_effects[i]->ClearAll();
}

void CEffectManager::Release()
{
    for (vuz::u32 i = 0; i < m_effects.size(); ++i) {
        m_effects[i]->UnloadEffect();
        delete m_effects[i];
    }
    // Emptying the list lets the destructor call Release again after an explicit one without
    // deleting anything twice.
    m_effects.clear();
}
