#pragma once

#include "ai/thorn/longtongue/CLongTongueStateAttack.h"
#include "common/base/NoParamSingleton.h"

// Kind 1 for good: lashing and turning; a plasma hit removes it.
class CLongTongueStateAttack_FlipX
    : public CLongTongueStateAttack,
      public NoParamSingleton<CLongTongueStateAttack_FlipX>
{
public:
    bool Init() override { return true; }
    void Update(CStateMachine* machine) override;
};
