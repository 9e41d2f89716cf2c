#pragma once

#include "ai/framework/CEffect.h"
#include "core/vuzArray.h"

// Holds at most one effect of each kind, which gameplay asks for by kind.
// The big shot has its pool; the sparks, tyres and general effects keep
// their requests until theirs come; the other kinds are recorded as pushed
// and answer GetEffect with null until their classes come.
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
    // The effect of the kind, or null when it was not pushed or has no pool yet.
    CEffect* GetEffect(int kind) const;
    // One frame of the active effects, in the order pushed.
    void Update(float ms);
    // Between the background's groups, after the actors.
    void Draw() const;
    // Stops what must stop at once; the rest finish what they play.
    void Reset();
    // Unloads and deletes every effect.
    void Release();
    bool HasEffect(int kind) const { return m_kinds.linear_search(kind) >= 0; }
    unsigned GetEffectCount() const { return m_kinds.size(); }

private:
    static CEffect* CreateEffect(int kind);

    vuz::core::array<int> m_kinds;
    vuz::core::array<CEffect*> m_effects;
};
