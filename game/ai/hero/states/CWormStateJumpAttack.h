#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero whipping in the air. Its transitions and moves arrive with the hero's moves.
class CWormStateJumpAttack : public CWormState, public NoParamSingleton<CWormStateJumpAttack>
{
public:
    bool Init() override;
};
