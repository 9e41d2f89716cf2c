#include "ai/framework/CEffectManager.h"

namespace {
// Kinds 1 to 18 exist, but for 10 and 12.
bool IsEffectKind(int kind)
{
    return kind >= 1 && kind <= 18 && kind != 10 && kind != 12;
}
} // namespace

bool CEffectManager::Push(int kind)
{
    if (!IsEffectKind(kind))
        return false;
    if (!HasEffect(kind))
        m_kinds.push_back(kind);
    return true;
}
