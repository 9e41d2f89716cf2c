#pragma once

#include "core/vuzArray.h"

// Holds at most one effect of each kind, which gameplay asks for by kind.
// The kinds' sprite pools arrive with the effects; so far the manager keeps
// which kinds were pushed.
class CEffectManager
{
public:
    // True when the kind is present afterwards; a number that names no kind
    // adds nothing.
    bool Push(int kind);
    // One frame of the running effects; they hold no clock of their own yet.
    void Update(float) {}
    // Between the background's groups, after the actors.
    void Draw() const {}
    bool HasEffect(int kind) const { return m_kinds.linear_search(kind) >= 0; }
    unsigned GetEffectCount() const { return m_kinds.size(); }

private:
    vuz::core::array<int> m_kinds;
};
