#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The refrigerator falls for good: its triggers go off, the cow it strikes
// is launched once, and it bounces once off the ground with a crash before
// it drops through it.
class CRefrigeratorStateFall : public CActorState, public NoParamSingleton<CRefrigeratorStateFall>
{
public:
    // The level's caption shown when the cow is struck.
    static constexpr int COW_TEXT_EFFECT = 6;

    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
