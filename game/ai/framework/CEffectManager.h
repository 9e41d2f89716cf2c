#pragma once

#include "ai/framework/CEffect.h"
#include "core/vuzArray.h"

// Holds at most one effect of each kind, which gameplay asks for by kind.
class CEffectManager
{
public:
    CEffectManager() {}
    ~CEffectManager();
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // True when the kind is present afterwards; a number that names no kind,
    // or an effect whose sprites fail to load, adds nothing.
    bool Push(int kind);
    // The effect of the kind, or null when it was not pushed.
    CEffect* GetEffect(int kind) const;
    // One frame of the active effects, in the order pushed.
    void Update(float ms);
    // Between the background's groups, after the actors.
    void Draw() const;
    // Stops what must stop at once; the rest finish what they play.
    void Reset();
    // Unloads and deletes every effect.
    void Release();
    bool HasEffect(int kind) const { return GetEffect(kind) != nullptr; }
    unsigned GetEffectCount() const { return m_effects.size(); }

private:
    static CEffect* CreateEffect(int kind);

    vuz::core::array<CEffect*> m_effects;
};
