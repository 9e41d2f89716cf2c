#pragma once

#include "ai/thorn/longtongue/CLongTongueStateAttack.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 lashing at a hero close to it.
class CLongTongueStateAttack_InOut
    : public CLongTongueStateAttack,
      public NoParamSingleton<CLongTongueStateAttack_InOut>
{
public:
    bool Init() override;
};
