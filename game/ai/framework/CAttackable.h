#pragma once

#include "ai/framework/AttackerInfo.h"
#include "ai/framework/Typeable.h"
#include "core/rect.h"
#include "core/vector2d.h"

class CActor;

// What an attacker needs of a thing it can hit.
class CAttackable : public virtual Typeable
{
public:
    virtual vuz::core::rect<int> GetActorColBoxInWorld() = 0;
    virtual vuz::core::vector2df GetWorldPos() = 0;
    virtual void AddAttacker(const AttackerInfo& info) = 0;
    virtual void AddAttacker(CActor* attacker, int damage, int kind) = 0;
    virtual ~CAttackable() {}
};
