#pragma once

#include "ai/framework/CEffect.h"
#include "core/vuzArray.h"

// Holds at most one effect of each kind, which gameplay asks for by kind.
// The kinds' sprite pools arrive with the effects; so far an effect keeps
// the requests it was given.
class CEffectManager
{
public:
    CEffectManager() {}
    ~CEffectManager();
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // True when the kind is present afterwards; a number that names no kind
    // adds nothing.
    bool Push(int kind);
    // The effect of the kind, or null when it was not pushed: callers check.
    CEffect* GetEffect(int kind) const;
    // One frame of the running effects.
    void Update(float ms);
    // Between the background's groups, after the actors.
    void Draw() const;
    void Reset();
    void Release();
    bool HasEffect(int kind) const { return GetEffect(kind) != nullptr; }
    unsigned GetEffectCount() const { return m_effects.size(); }

private:
    static CEffect* CreateEffect(int kind);

    vuz::core::array<CEffect*> m_effects;
};
