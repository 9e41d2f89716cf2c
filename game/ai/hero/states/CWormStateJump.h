#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero in the air after a jump, a fall or a bounce. Its transitions and moves arrive with the hero's moves.
class CWormStateJump : public CWormState, public NoParamSingleton<CWormStateJump>
{
public:
    bool Init() override;
};
